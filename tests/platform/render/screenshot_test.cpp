#include <gtest/gtest.h>

#include "platform/render/render_fixture.h"

namespace platform::render::testing_support {
namespace {

TEST_F(RenderTest, SkyAboveGroundBelowAndTheRedBoxInTheMiddle) {
    const Pixels pixels = Draw();
    Keep(pixels, "known_scene");
    EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight - 2), kSky, 10));
    EXPECT_TRUE(Near(pixels.At(kWidth / 2, 2), kGround, 90));
    const uint8_t* centre = pixels.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 120);
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
}

}  // namespace
}  // namespace platform::render::testing_support
