/*
 * Checks Euler, shortest-arc and look rotations by turning the axis vectors and comparing where
 * they land. Quaternions are not compared directly, since q and -q are the same rotation.
 */
#include "platform/math/math.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Euler, AxisConventions) {
    // Positive x tilts the view down, positive y turns it right, z rolls about forward.
    ExpectNear(FromEuler({90, 0, 0}) * axis::Forward, -axis::Up);
    ExpectNear(FromEuler({0, 90, 0}) * axis::Forward, axis::Right);
    ExpectNear(FromEuler({0, 0, 90}) * axis::Right, axis::Up);
    // z is applied first, then x, then y.
    const Quat composed = FromEuler({0, 90, 0}) * FromEuler({30, 0, 0}) * FromEuler({0, 0, 45});
    const Quat direct = FromEuler({30, 90, 45});
    ExpectNear(composed * axis::Forward, direct * axis::Forward);
    ExpectNear(composed * axis::Up, direct * axis::Up);
}

TEST(Euler, RoundTripsIntoTheReadBackRange) {
    const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 350, 5},
                          {0, 720, 0},  {45, 180, 270},  {0, 0, 0}};
    for (const Vec3& euler : cases) {
        const Vec3 back = ToEuler(FromEuler(euler));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The same rotation, not necessarily the same numbers.
        ExpectNear(FromEuler(back) * axis::Forward, FromEuler(euler) * axis::Forward);
        ExpectNear(FromEuler(back) * axis::Up, FromEuler(euler) * axis::Up);
    }
    // Negative angles come back with a full turn added: -10 reads as 350. The tolerance is looser
    // because floats near 350 are about 3e-5 apart.
    ExpectNear(ToEuler(FromEuler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(Euler, StraightDownKeepsTheHeading) {
    // At x = 90 the y and z turns share one line, so the split between them is lost; the turned up
    // vector is compared, not the angles.
    const Quat q = FromEuler({90, 30, 0});
    ExpectNear(FromEuler(ToEuler(q)) * axis::Up, q * axis::Up, 1e-3f);
    EXPECT_NEAR(ToEuler(q).x, 90.0f, 1e-2f);
}

TEST(Rotations, ShortestArcAndLook) {
    ExpectNear(FromToRotation(axis::Up, axis::Right) * axis::Up, axis::Right);
    // Opposite vectors have no unique perpendicular axis, so only the end point is checked.
    ExpectNear(FromToRotation(axis::Up, -axis::Up) * axis::Up, -axis::Up);
    // The shortest arc turns about the axis perpendicular to both.
    ExpectNear(FromToRotation(axis::Up, axis::Forward) * axis::Right, axis::Right);

    const Quat look = LookRotation({1, 0, 1});
    ExpectNear(look * axis::Forward, glm::normalize(Vec3{1, 0, 1}));
    EXPECT_NEAR(glm::dot(look * axis::Up, axis::Up), 1.0f, 1e-4f);
    ExpectNear(LookRotation(-axis::Up) * axis::Forward, -axis::Up);
    // In float, -1e-7 + 360 rounds to exactly 360, which is outside the half-open range; the
    // result has to stay below it.
    EXPECT_NEAR(WrapDegrees(-1e-7f), 0.0f, 1e-3f);
    EXPECT_LT(WrapDegrees(-1e-7f), 360.0f);
}

}  // namespace
}  // namespace platform
