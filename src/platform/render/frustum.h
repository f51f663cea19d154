#pragma once

#include <array>

#include "platform/math/math.h"
#include "platform/render/mesh_batch.h"

namespace platform::render {

// What a camera can see: the planes round the part of its view that is drawn, for leaving out
// boxes that lie wholly outside.
class Frustum {
  public:
    // The frustum of `viewProjection` narrowed to `area`, a rectangle of its viewport in normalised
    // device coordinates (x0, y0, x1, y1), each from -1 to 1: the whole view by default.
    explicit Frustum(const Mat4& viewProjection, const Vec4& area = Vec4(-1, -1, 1, 1));

    // False only when the box lies wholly outside one of the planes; a box near a corner, outside
    // the frustum but across no single plane, is counted as seen.
    bool Sees(const Bounds& box) const;

  private:
    std::array<Vec4, 6> planes_;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace platform::render
