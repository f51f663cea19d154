#include <gtest/gtest.h>

#include "platform/render/draw2d.h"
#include "platform/render/render_fixture.h"

namespace platform::render::testing_support {
namespace {

constexpr int kFigureLayer = 8;
constexpr Color kFrame{0.3f, 0.3f, 0.3f, 1};
constexpr Color kCover{1, 1, 1, 1};

bool Yellow(const uint8_t* pixel) {
    return pixel[0] > 150 && pixel[1] > 150 && pixel[2] < 100;
}

// The fixture's street seen by a stage camera on every layer but the figures', and a portrait: a
// yellow box on the figures' layer standing in the street, in the stage camera's view, seen by a
// camera of that layer alone that draws into a frame on the right of the screen; the street's red box
// lies in that camera's view too. A strip drawn after the frame crosses the portrait.
class InterfaceCameraTest : public RenderTest {
  protected:
    static constexpr Vec2 kSlotMin{100, 60};
    static constexpr Vec2 kSlotMax{150, 110};

    void SetUp() override {
        RenderTest::SetUp();
        camera->cullingMask = ~LayerBit(kFigureLayer);
        figure = AddRenderer("Figure", "Box", {1, 1, 0.1f, 1}, {-1.5f, 1, -5}, {1, 1, 1});
        figure->layer = kFigureLayer;
        slot = runtime.scene().CreateObject("Slot");
        SceneObject* eye = runtime.scene().CreateObject("PortraitCamera");
        eye->transform().SetPosition({-1.5f, 1, -8});
        portrait = eye->AddComponent<Camera>();
        portrait->fieldOfView = 40;
        portrait->cullingMask = LayerBit(kFigureLayer);
        portrait->clearFlags = CameraClearFlags::DepthOnly;
        portrait->targetRect = slot;

        DrawList2D& list = InterfaceDrawList();
        list.quads = {QuadAt(kSlotMin, kSlotMax, kFrame), QuadAt({100, 82}, {150, 88}, kCover)};
        list.elements = {{slot, kSlotMin, kSlotMax, 1}};
    }

    static bool InSlot(int x, int y) {
        return x >= kSlotMin.x && x < kSlotMax.x && y >= kSlotMin.y && y < kSlotMax.y;
    }

    MeshRenderer* figure = nullptr;
    SceneObject* slot = nullptr;
    Camera* portrait = nullptr;
};

TEST_F(InterfaceCameraTest, AFigureDrawsInItsFrameAloneAndTheStageNeverDrawsItOrItsShadow) {
    figure->SetEnabled(false);
    const Pixels without = Draw();
    figure->SetEnabled(true);
    const Pixels pixels = Draw();
    Keep(pixels, "interface_camera");

    int yellowInSlot = 0;
    int frameInSlot = 0;
    int changedOutside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = pixels.At(x, y);
            if (!InSlot(x, y)) {
                changedOutside += std::equal(p, p + 3, without.At(x, y)) ? 0 : 1;
                continue;
            }
            yellowInSlot += Yellow(p) ? 1 : 0;
            frameInSlot += Near(p, kFrame, 8) ? 1 : 0;
            EXPECT_FALSE(Near(p, kRed) || Near(p, kGround) || Near(p, kSky, 20)) << x << ", " << y;
        }
    }
    EXPECT_GT(yellowInSlot, 200);
    EXPECT_GT(frameInSlot, 1000);  // the frame's pane shows round the figure
    EXPECT_EQ(changedOutside, 0);  // neither the figure nor a shadow of it in the street
    EXPECT_GT(CountNear(pixels, kRed), 100);
}

TEST_F(InterfaceCameraTest, WhatTheInterfaceDrawsAfterTheFrameCoversThePortrait) {
    const Pixels pixels = Draw();
    EXPECT_TRUE(Near(pixels.At(125, 85), kCover, 3));  // over the figure's middle
    EXPECT_TRUE(Yellow(pixels.At(125, 78)));
    EXPECT_TRUE(Yellow(pixels.At(125, 92)));
}

TEST_F(InterfaceCameraTest, ACameraWhoseElementIsNotDrawnDrawsNothing) {
    InterfaceDrawList().elements.clear();
    const Pixels pixels = Draw();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_FALSE(Yellow(pixels.At(x, y))) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace platform::render::testing_support
