#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/frame/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_renderer.h"

namespace platform::render::testing_support {

// An interface quad over the screen rectangle from `min` to `max`, in pixels.
Quad2D QuadAt(Vec2 min, Vec2 max, Color color, const Image2D* image = nullptr);

// A runtime with an offscreen renderer and a known scene: sky-blue background, a green ground
// plane at y = 0, a red box of 2 x 2 x 2 standing on it 10 units in front of the camera, and the
// sun shining down from behind the camera's left.
class RenderTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static constexpr Color kSky{0.2f, 0.4f, 0.9f, 1};
    static constexpr Color kGround{0.2f, 0.7f, 0.2f, 1};
    static constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};

    static void SetUpTestSuite();
    static void TearDownTestSuite() { renderer_.reset(); }
    void SetUp() override;

    Pixels Draw() { return renderer_->Draw(); }
    MeshRenderer* AddRenderer(const char* name, const char* mesh, Color color, Vec3 position, Vec3 scale,
                              bool isStatic = false);
    // How many pixels are closer to `color` than `tolerance` (0 to 255 per channel).
    static int CountNear(const Pixels& pixels, Color color, int tolerance = 60);
    static bool Near(const uint8_t* pixel, Color color, int tolerance = 60);
    // Writes the picture when LONGSHOT_TEST_PNG_DIR names a folder, to look at by eye.
    static void Keep(const Pixels& pixels, const std::string& name);

    static std::unique_ptr<OffscreenRenderer> renderer_;
    Runtime runtime;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* ground = nullptr;
    MeshRenderer* box = nullptr;
};

}  // namespace platform::render::testing_support
