#include "platform/render/interface_cover.h"

#include <cmath>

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

}  // namespace platform::render
