#include "platform/render/interface_cover.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::render {
namespace {

// The whole pixels an upright quad covers; none (empty) for a tilted one.
PixelArea CoveredPixels(const Quad2D& quad) {
    if (!quad.Upright()) {
        return {};
    }
    const Vec2* c = quad.corners;
    const Vec2 low = glm::min(c[0], c[2]);
    const Vec2 high = glm::max(c[0], c[2]);
    return {static_cast<int>(std::ceil(low.x)), static_cast<int>(std::ceil(low.y)),
            static_cast<int>(std::floor(high.x)), static_cast<int>(std::floor(high.y))};
}

// Shrinks `area` by `cover` where the cover spans it across and reaches in from one of its edges.
bool Shrink(PixelArea& area, const PixelArea& cover) {
    const PixelArea before = area;
    if (cover.bottom <= area.bottom && cover.top >= area.top) {
        if (cover.left <= area.left && cover.right > area.left) {
            area.left = std::min(cover.right, area.right);
        } else if (cover.right >= area.right && cover.left < area.right) {
            area.right = std::max(cover.left, area.left);
        }
    }
    if (cover.left <= area.left && cover.right >= area.right) {
        if (cover.bottom <= area.bottom && cover.top > area.bottom) {
            area.bottom = std::min(cover.top, area.top);
        } else if (cover.top >= area.top && cover.bottom < area.top) {
            area.top = std::max(cover.bottom, area.bottom);
        }
    }
    return !(area == before);
}

}  // namespace

PixelArea UncoveredByInterface(const DrawList2D& list, int width, int height) {
    PixelArea area{0, 0, width, height};
    // A bar may span the rest only once another has shrunk it, so go round until nothing changes.
    for (bool changed = true; changed && !area.empty();) {
        changed = false;
        for (const Quad2D& quad : list.quads) {
            if (quad.PlainOpaque()) {
                changed = Shrink(area, CoveredPixels(quad)) || changed;
            }
        }
    }
    return area.empty() ? PixelArea{} : area;
}

std::optional<Color> ColourUnderInterface(const DrawList2D& list) {
    struct Share {
        Color color;
        float area = 0;
    };
    std::vector<Share> shares;
    for (const Quad2D& quad : list.quads) {
        if (!quad.PlainOpaque()) {
            continue;
        }
        const Vec2* c = quad.corners;
        const auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
        const float area = std::abs(cross(c[2] - c[0], c[1] - c[0]) + cross(c[3] - c[0], c[2] - c[0])) / 2;
        auto share =
            std::find_if(shares.begin(), shares.end(), [&](const Share& s) { return s.color == quad.color; });
        if (share == shares.end()) {
            share = shares.insert(shares.end(), {quad.color, 0});
        }
        share->area += area;
    }
    const auto most = std::max_element(shares.begin(), shares.end(),
                                       [](const Share& a, const Share& b) { return a.area < b.area; });
    return most == shares.end() ? std::nullopt : std::optional(most->color);
}

}  // namespace platform::render
