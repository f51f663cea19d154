#include "platform/render/frustum.h"

namespace platform::render {

Frustum::Frustum(const Mat4& viewProjection, const Vec4& area) {
    // A point is inside where each clip coordinate lies between -w and w (for x and y, between the
    // area's edges times w): each such bound is a plane made of the matrix's rows.
    const Mat4 m = glm::transpose(viewProjection);
    const Vec4 x = m[0];
    const Vec4 y = m[1];
    const Vec4 z = m[2];
    const Vec4 w = m[3];
    planes_ = {x - area.x * w, area.z * w - x, y - area.y * w, area.w * w - y, z + w, w - z};
}

bool Frustum::Sees(const Bounds& box) const {
    if (box.empty()) {
        return false;
    }
    for (const Vec4& plane : planes_) {
        // The corner of the box furthest along the plane's normal.
        const Vec3 corner(plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                          plane.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(Vec3(plane), corner) + plane.w < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::render
