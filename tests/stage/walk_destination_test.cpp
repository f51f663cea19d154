/*
 * Checks that a patch spanned by two corner offsets yields points within its x and z range at its
 * own height, and that patches turn their extents into percentages of a shared total.
 */
#include <gtest/gtest.h>

#include "platform/frame/random.h"
#include "platform/frame/runtime.h"
#include "stage/WalkDestination.h"

namespace longshot {
namespace {

class WalkDestinationTest : public ::testing::Test {
  protected:
    WalkDestination* MakePatch(platform::Vec3 at, platform::Vec3 a, platform::Vec3 b) {
        platform::SceneObject* o = runtime.scene().CreateObject("patch");
        o->transform().SetPosition(at);
        auto* patch = o->AddComponent<WalkDestination>();
        patch->edge01 = a;
        patch->edge02 = b;
        return patch;
    }
    platform::Runtime runtime;
};

TEST_F(WalkDestinationTest, PointsLieInsideThePatchAtItsHeight) {
    platform::Random::Seed(3);
    // The offsets are relative to the position: x runs from 10 - 2 to 10 + 2 and z from 20 - 1 to
    // 20 + 3. The corner's y of 5 must not lift the point.
    WalkDestination* patch = MakePatch({10, 0.5f, 20}, {-2, 0, -1}, {2, 5, 3});
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 500; ++i) {
        const platform::Vec3 p = patch->GetRandomDestination();
        ASSERT_GE(p.x, 8.0f);
        ASSERT_LE(p.x, 12.0f);
        ASSERT_GE(p.z, 19.0f);
        ASSERT_LE(p.z, 23.0f);
        ASSERT_FLOAT_EQ(p.y, 0.5f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_LT(minX, 8.2f);  // the whole patch is used
    EXPECT_GT(maxX, 11.8f);

    // Equal corners leave a single possible point, (1 + 4, 3 + 5) in x and z.
    WalkDestination* point = MakePatch({1, 2, 3}, {4, 9, 5}, {4, 9, 5});
    EXPECT_EQ(point->GetRandomDestination(), platform::Vec3(5, 2, 8));
}

TEST_F(WalkDestinationTest, ExtentRatiosShareTheTotal) {
    WalkDestination* big = MakePatch({0, 0, 0}, {0, 0, 0}, {3, 0, 4});
    WalkDestination* small = MakePatch({0, 0, 0}, {0, 0, 0}, {2, 0, 2});
    // 3 by 4 gives 12, which is 75 percent of 16; the 2 by 2 patch has the other 4.
    EXPECT_FLOAT_EQ(big->CalculateExtent(), 12.0f);
    big->CalculateExtentRatio(16);
    small->CalculateExtentRatio(16);
    EXPECT_FLOAT_EQ(big->ExtentRatio(), 75.0f);
    EXPECT_FLOAT_EQ(small->ExtentRatio(), 25.0f);
}

}  // namespace
}  // namespace longshot
