#include "platform/math/math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative number plus 360 rounds to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

Quat FromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, axis::Right);
    const Quat qy = glm::angleAxis(r.y, axis::Up);
    const Quat qz = glm::angleAxis(r.z, axis::Forward);
    return glm::normalize(qy * qx * qz);
}

Vec3 ToEuler(const Quat& rotation) {
    // The rotation matrix is Ry * Rx * Rz; m(row, col) reads it row-major.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sinX = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0;
    float z = 0;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: fold the roll into the heading.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 a = glm::normalize(from);
    const Vec3 b = glm::normalize(to);
    const float cosTheta = glm::dot(a, b);
    if (cosTheta < -0.999999f) {
        // Opposite vectors: turn half a circle about any axis perpendicular to `a`.
        Vec3 perpendicular = glm::cross(axis::Right, a);
        if (glm::dot(perpendicular, perpendicular) < 1e-6f) {
            perpendicular = glm::cross(axis::Up, a);
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(perpendicular));
    }
    const Vec3 c = glm::cross(a, b);
    return glm::normalize(Quat(1.0f + cosTheta, c.x, c.y, c.z));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) {
        return kIdentity;
    }
    const Vec3 f = glm::normalize(forward);
    Vec3 right = glm::cross(up, f);
    if (glm::dot(right, right) < 1e-12f) {
        // Forward is parallel to up: any right axis perpendicular to forward will do.
        right = glm::cross(std::abs(f.y) < 0.9f ? axis::Up : axis::Forward, f);
    }
    right = glm::normalize(right);
    const Vec3 u = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace platform
