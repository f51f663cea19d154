#include "ui/ScopeView.h"

#include <algorithm>
#include <cmath>

namespace longshot {
namespace {

using platform::Color;
using platform::Vec2;
using platform::render::Quad2D;
using platform::ui::LaidOutElement;
using platform::ui::Rect;

// Enough corners that the polygon strays less than half a pixel from a circle of this radius, a
// multiple of eight so that corners fall on the diagonals, where the square round the circle has its
// corners.
int SegmentsFor(float radiusPixels) {
    const float step = 2 * std::acos(1 - 0.5f / std::max(radiusPixels, 1.0f));
    const int least = static_cast<int>(std::ceil(2 * glm::pi<float>() / step));
    return std::max(8, (least + 7) / 8 * 8);
}

// Appends quads given in element space to the draw list, in screen space.
struct QuadWriter {
    const LaidOutElement& element;
    platform::render::DrawList2D& list;

    void Add(const Vec2 (&corners)[4], Color color, const float (&alpha)[4] = {1, 1, 1, 1}) {
        Quad2D quad;
        for (int i = 0; i < 4; ++i) {
            quad.corners[i] = element.ToScreen(corners[i]);
            quad.cornerAlpha[i] = alpha[i];
        }
        quad.color = color;
        list.quads.push_back(quad);
    }
    void Add(const Rect& rect, Color color) {
        if (rect.max.x > rect.min.x && rect.max.y > rect.min.y) {
            Add({rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}}, color);
        }
    }
};

// The corners of a regular polygon of `segments` sides round `centre`, the first on the right; the
// last repeats the first.
std::vector<Vec2> Circle(Vec2 centre, float radius, int segments) {
    std::vector<Vec2> points(static_cast<size_t>(segments) + 1);
    for (int i = 0; i < segments; ++i) {
        const float angle = 2 * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        points[static_cast<size_t>(i)] = centre + radius * Vec2(std::cos(angle), std::sin(angle));
    }
    points.back() = points.front();
    return points;
}

// Bands of quads between circles at the keys' radii, their alpha running from key to key; a first
// key at radius 0 makes a disc. Consecutive bands share their corners, so they leave no gap.
void AddBands(QuadWriter& writer, Vec2 centre, const std::vector<Vec2>& keys, int segments, Color color) {
    std::vector<Vec2> inner;
    for (size_t k = 0; k < keys.size(); ++k) {
        std::vector<Vec2> outer = Circle(centre, keys[k].x, segments);
        if (k > 0 && (keys[k - 1].y > 0 || keys[k].y > 0)) {
            const float a = keys[k - 1].y;
            const float b = keys[k].y;
            for (size_t i = 0; i < static_cast<size_t>(segments); ++i) {
                writer.Add({inner[i], inner[i + 1], outer[i + 1], outer[i]}, color, {a, a, b, b});
            }
        }
        inner = std::move(outer);
    }
}

// Opaque between the circle and the square round it, out to the element's edges beyond the square.
void AddSurround(QuadWriter& writer, const Rect& rect, Vec2 centre, float radius, int segments, Color color) {
    const std::vector<Vec2> circle = Circle(centre, radius, segments);
    std::vector<Vec2> square(circle.size());
    for (size_t i = 0; i < circle.size(); ++i) {
        // The circle's point pushed out along its ray to the square; the side it meets gets its
        // coordinate exactly, so the quads meet the bars outside without a crack.
        const Vec2 ray = (circle[i] - centre) / radius;
        Vec2 onSquare = ray / std::max(std::abs(ray.x), std::abs(ray.y));
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(onSquare[axis]) > 0.9999f) {
                onSquare[axis] = std::copysign(1.0f, onSquare[axis]);
            }
        }
        square[i] = centre + radius * onSquare;
    }
    for (size_t i = 0; i + 1 < circle.size(); ++i) {
        writer.Add({circle[i], circle[i + 1], square[i + 1], square[i]}, color);
    }
    const Vec2 low = centre - radius;
    const Vec2 high = centre + radius;
    // Each bar spans the screen from its edge, so that the renderer leaves the world undrawn there.
    writer.Add(Rect{rect.min, {low.x, rect.max.y}}, color);
    writer.Add(Rect{{high.x, rect.min.y}, rect.max}, color);
    writer.Add(Rect{rect.min, {rect.max.x, low.y}}, color);
    writer.Add(Rect{{rect.min.x, high.y}, rect.max}, color);
}

}  // namespace

void ScopeView::Populate(const LaidOutElement& element, platform::ui::DrawContext& context) {
    const Color color = drawColor();
    if (rim.empty() || color.a <= 0) {
        return;
    }
    const Rect& rect = element.rect;
    const float side = std::min(rect.size().x, rect.size().y);
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    std::vector<Vec2> keys = rim;
    for (Vec2& key : keys) {
        key.x *= side;
    }
    const float radius = keys.back().x;
    const int segments = SegmentsFor(radius * element.pixelScale);
    QuadWriter writer{element, context.list};
    AddSurround(writer, rect, centre, radius, segments, color);
    if (color.a >= 1) {
        // The surround's inner edge joins corners on this circle, so it covers all beyond.
        context.list.roundView =
            platform::render::RoundView{element.ToScreen(centre), radius * element.pixelScale};
    }
    AddBands(writer, centre, keys, segments, color);

    // The reticle: the hairs up to the posts, the posts out to the rim, the dots along the hairs.
    const float hair = hairWidth * side / 2;
    const float post = postWidth * side / 2;
    const float start = postStart * side;
    writer.Add(Rect{centre - Vec2(hair, start), centre + Vec2(hair, start)}, reticleColor);
    writer.Add(Rect{centre - Vec2(start, hair), centre - Vec2(hair, -hair)}, reticleColor);
    writer.Add(Rect{centre + Vec2(hair, -hair), centre + Vec2(start, hair)}, reticleColor);
    for (const Vec2 arm : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
        const Vec2 across(arm.y * post, arm.x * post);
        writer.Add(Rect{glm::min(centre + arm * start - across, centre + arm * radius + across),
                        glm::max(centre + arm * start - across, centre + arm * radius + across)},
                   reticleColor);
    }
    // Each dot is a disc with a fringe of about a pixel fading out, so that it looks round.
    const float fringe = 0.5f / std::max(element.pixelScale, 1e-6f);
    const float dot = dotRadius * side;
    const std::vector<Vec2> dotKeys = {{0, 1}, {std::max(dot - fringe, 0.0f), 1}, {dot + fringe, 0}};
    const int dotSegments = SegmentsFor(dot * element.pixelScale);
    for (int i = 1; i <= dotsPerArm; ++i) {
        for (const Vec2 arm : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
            AddBands(writer, centre + arm * (dotSpacing * side * static_cast<float>(i)), dotKeys, dotSegments,
                     reticleColor);
        }
    }
}

}  // namespace longshot
