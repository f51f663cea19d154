#include "platform/render/interface_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/render_fixture.h"

namespace platform::render::testing_support {
namespace {

constexpr Color kBar{0.02f, 0.02f, 0.02f, 1};

Quad2D Bar(Vec2 min, Vec2 max, Color color = kBar) {
    return QuadAt(min, max, color);
}

TEST(InterfaceCoverTest, OpaqueBarsAcrossTheScreenShrinkWhatTheWorldMustDraw) {
    static const Image2D picture{1, 1, {0, 0, 0, 255}, 1};
    Quad2D pictured = Bar({0, 0}, {30, 100});
    pictured.image = &picture;
    Quad2D tilted = Bar({0, 0}, {30, 100});
    tilted.corners[2].x = 31;
    Quad2D turned = Bar({0, 0}, {30, 100});  // the same rectangle with its corners from the top left
    std::rotate(std::begin(turned.corners), std::begin(turned.corners) + 1, std::end(turned.corners));
    struct Case {
        const char* what;
        std::vector<Quad2D> quads;
        PixelArea shown;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {0, 0, 200, 100}},
        {"a scope's side bars", {Bar({0, 0}, {30, 100}), Bar({170, 0}, {200, 100})}, {30, 0, 170, 100}},
        {"bars past the screen's edges",
         {Bar({-10, -5}, {30, 105}), Bar({170, -5}, {210, 105})},
         {30, 0, 170, 100}},
        {"top and bottom bars", {Bar({0, 80}, {200, 100}), Bar({0, 0}, {200, 20})}, {0, 20, 200, 80}},
        {"only the pixels covered whole",
         {Bar({0, 0}, {30.6f, 100}), Bar({169.4f, 0}, {200, 100})},
         {30, 0, 170, 100}},
        {"corners listed from another one", {turned}, {30, 0, 200, 100}},
        // The left bar spans the height only once the top bar has shrunk it, and comes first.
        {"a bar spanning what another leaves",
         {Bar({0, 0}, {30, 80}), Bar({0, 80}, {200, 100})},
         {30, 0, 200, 80}},
        {"a bar across everything", {Bar({0, 0}, {200, 100})}, {}},
        {"a bar short of the top", {Bar({0, 0}, {30, 99})}, {0, 0, 200, 100}},
        {"a bar in the middle", {Bar({90, 0}, {110, 100})}, {0, 0, 200, 100}},
        {"a translucent bar", {Bar({0, 0}, {30, 100}, {0, 0, 0, 0.99f})}, {0, 0, 200, 100}},
        {"a bar with a picture", {pictured}, {0, 0, 200, 100}},
        {"a tilted bar", {tilted}, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        DrawList2D list;
        list.quads = c.quads;
        EXPECT_EQ(UncoveredByInterface(list, 200, 100), c.shown) << c.what;
    }
}

class InterfaceCoverPictureTest : public RenderTest {};

// The world is drawn only between the bars, and what shows there is exactly what shows without them.
TEST_F(InterfaceCoverPictureTest, BarsHideTheWorldWithoutChangingWhatShowsBetweenThem) {
    const Pixels open = Draw();
    InterfaceDrawList().quads = {Bar({0, 0}, {50.5f, kHeight}), Bar({110, 0}, {kWidth, kHeight})};
    const Pixels barred = Draw();
    Keep(barred, "interface_cover_bars");
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool bar = x < 50 || x >= 110;  // pixel 50's centre lies on the bar's edge
            if (bar) {
                ASSERT_TRUE(Near(barred.At(x, y), kBar, 1)) << x << ", " << y;
            } else {
                ASSERT_EQ(std::memcmp(barred.At(x, y), open.At(x, y), 4), 0) << x << ", " << y;
            }
        }
    }
    // The box stands in the middle, between the bars.
    EXPECT_GT(CountNear(barred, kRed), 100);
}

// A camera over the interface that clears nothing draws on the world's depths, so the world is then
// drawn under the bars too: a box of the camera's own layer behind the red box stays hidden there.
TEST_F(InterfaceCoverPictureTest, ACameraOverTheInterfaceThatClearsNothingKeepsTheWorldUnderTheBars) {
    constexpr int kOverLayer = 1;
    constexpr Color kBlue{0, 0, 1, 1};
    camera->cullingMask = ~LayerBit(kOverLayer);
    AddRenderer("Behind", "Box", kBlue, {0, 1, 3}, {4, 4, 1})->layer = kOverLayer;
    SceneObject* eye = runtime.scene().CreateObject("OverCamera");
    eye->transform().SetPosition({0, 1, -10});
    Camera* over = eye->AddComponent<Camera>();
    over->fieldOfView = camera->fieldOfView;
    over->cullingMask = LayerBit(kOverLayer);
    over->clearFlags = CameraClearFlags::Nothing;
    over->drawOverInterface = true;
    InterfaceDrawList().quads = {Bar({0, 0}, {100, kHeight})};  // over the left part and the red box
    const Pixels pixels = Draw();
    Keep(pixels, "interface_cover_over_camera");
    EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight / 2), kBar, 1));  // the red box hides the blue one
    EXPECT_TRUE(Near(pixels.At(57, kHeight / 2), kBlue, 60));        // beside it the blue box shows
}

// Opaque quads of plain colour keep the world from being shaded under them, whatever their shape, and
// leave it to show through the translucent ones.
TEST_F(InterfaceCoverPictureTest, OpaqueQuadsOfPlainColourAreOccludersAndTranslucentOnesAreNot) {
    Quad2D tilted = Bar({60, 40}, {80, 80});  // over the red box's left half
    tilted.corners[1].y = 45;
    tilted.corners[3].x = 65;
    Quad2D faded = Bar({80, 40}, {100, 80});  // over its right half, clear at its top corners
    faded.cornerAlpha[2] = faded.cornerAlpha[3] = 0;
    InterfaceDrawList().quads = {tilted, faded, Bar({0, 0}, {20, 20}, {1, 1, 1, 0.5f})};
    const Pixels pixels = Draw();
    Keep(pixels, "interface_cover_occluders");
    EXPECT_EQ(renderer_->stats().occluderQuads, 1);
    EXPECT_TRUE(Near(pixels.At(70, 60), kBar, 1));
    EXPECT_TRUE(Near(pixels.At(90, 74), kRed, 60));  // near the faded quad's clear top
}

// Under a round view the world is drawn within the octagon round its circle and nowhere past it,
// and what shows within is what shows without it.
TEST_F(InterfaceCoverPictureTest, UnderARoundViewTheWorldIsDrawnOnlyWithinTheOctagonRoundIt) {
    const Pixels open = Draw();
    constexpr Vec2 kCentre{80, 60};
    constexpr float kRadius = 30;
    InterfaceDrawList().roundView = RoundView{kCentre, kRadius};
    const Pixels round = Draw();
    Keep(round, "interface_cover_round_view");
    int left = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Vec2 d = glm::abs(Vec2(x + 0.5f, y + 0.5f) - kCentre);
            if (d.x + d.y <= std::sqrt(2.0f) * kRadius) {
                ASSERT_EQ(std::memcmp(round.At(x, y), open.At(x, y), 4), 0) << x << ", " << y;
            } else if (d.x + d.y > std::sqrt(2.0f) * (kRadius + 2)) {
                ASSERT_TRUE(Near(round.At(x, y), kSky, 1)) << x << ", " << y;  // the clear's colour
                left += Near(open.At(x, y), kSky, 1) ? 0 : 1;
            }
        }
    }
    EXPECT_GT(left, 1000);  // where the world would have shown
    InterfaceDrawList().roundView.reset();
}

}  // namespace
}  // namespace platform::render::testing_support
