#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Vectors, rotations and the game's angle conventions.
//
// Space is left-handed with y up and z forward. Euler angles are degrees; a rotation from (x, y, z)
// turns by z about forward, then by x about right, then by y about up. Positive x tilts a view
// down, positive y turns it right. Angles read back lie in [0, 360).
namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
}  // namespace axis

inline const Quat kIdentity{1, 0, 0, 0};

Quat FromEuler(const Vec3& degrees);
// The Euler angles of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& rotation);
// The rotation that turns `from` onto `to` by the shortest arc (both need not be unit length).
Quat FromToRotation(const Vec3& from, const Vec3& to);
// The rotation whose forward axis points along `forward` and whose up axis lies towards `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = axis::Up);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace platform
