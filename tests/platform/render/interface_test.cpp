#include <gtest/gtest.h>

#include "platform/render/draw2d.h"
#include "platform/render/render_fixture.h"

namespace platform::render::testing_support {
namespace {

// The draw list is the run's: each test's runtime starts with an empty one.
class InterfaceTest : public RenderTest {};

TEST_F(InterfaceTest, QuadsDrawOverTheSceneInListOrderWithAlphaBlending) {
    DrawList2D& list = InterfaceDrawList();
    list.quads.push_back(QuadAt({0, 0}, {80, 60}, {1, 1, 1, 1}));
    list.quads.push_back(QuadAt({40, 0}, {120, 60}, {0, 0, 0, 0.5f}));
    const Pixels pixels = Draw();
    EXPECT_TRUE(Near(pixels.At(20, 30), {1, 1, 1, 1}, 2));
    EXPECT_TRUE(Near(pixels.At(60, 30), {0.5f, 0.5f, 0.5f, 1}, 3));   // half black over white
    EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight - 2), kSky, 10));  // the scene shows around them
}

TEST_F(InterfaceTest, APictureIsMultipliedByTheColourAndUploadedAgainWhenItsVersionChanges) {
    Image2D image{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, 1};  // red on the left, green on the right
    InterfaceDrawList().quads.push_back(QuadAt({0, 0}, {kWidth, kHeight}, {1, 1, 1, 1}, &image));
    Pixels pixels = Draw();
    EXPECT_TRUE(Near(pixels.At(5, 60), {1, 0, 0, 1}, 3));
    EXPECT_TRUE(Near(pixels.At(kWidth - 5, 60), {0, 1, 0, 1}, 3));

    image.rgba = {0, 0, 255, 255, 0, 0, 255, 255};
    image.version = 2;
    InterfaceDrawList().quads[0].color = {0.5f, 0.5f, 0.5f, 1};
    pixels = Draw();
    EXPECT_TRUE(Near(pixels.At(5, 60), {0, 0, 0.5f, 1}, 3));
    EXPECT_TRUE(Near(pixels.At(kWidth - 5, 60), {0, 0, 0.5f, 1}, 3));
}

}  // namespace
}  // namespace platform::render::testing_support
