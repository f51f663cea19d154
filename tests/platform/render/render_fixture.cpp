/*
 * Builds the scene that the rendering tests share and the helpers that judge its pictures. One
 * offscreen renderer is created per test suite, while the runtime, camera, sun, ground and box are
 * made anew for each test in SetUp. Tests change those objects, draw, and then compare pixels with
 * Near or CountNear.
 */
#include "platform/render/render_fixture.h"

#include <cstdlib>

#include "platform/render/gl_driver_pin.h"
#include "platform/render/screen.h"

namespace platform::render::testing_support {

// Classes derived from this fixture share this one pointer; each suite fills it at its start and
// TearDownTestSuite empties it.
std::unique_ptr<OffscreenRenderer> RenderTest::renderer_;

Quad2D QuadAt(Vec2 min, Vec2 max, Color color, const Image2D* image) {
    Quad2D quad;
    quad.corners[0] = min;
    quad.corners[1] = {max.x, min.y};
    quad.corners[2] = max;
    quad.corners[3] = {min.x, max.y};
    quad.color = color;
    quad.image = image;
    return quad;
}

void RenderTest::SetUpTestSuite() {
    std::string error;
    renderer_ = OffscreenRenderer::Create(kWidth, kHeight, error);
    ASSERT_NE(renderer_, nullptr) << "offscreen rendering is unavailable: " << error;
    PinGlDriver();
}

void RenderTest::SetUp() {
    // A fatal failure here ends SetUp and keeps the test body from running with null scene
    // pointers.
    ASSERT_NE(renderer_, nullptr);
    Screen::SetSize(kWidth, kHeight);
    SceneObject* eye = runtime.scene().CreateObject("Camera");
    eye->transform().SetPosition({0, 1, -10});
    camera = eye->AddComponent<Camera>();
    camera->backgroundColor = kSky;
    camera->fieldOfView = 40;

    SceneObject* light = runtime.scene().CreateObject("Sun");
    light->transform().SetEulerAngles({50, 30, 0});
    sun = light->AddComponent<Light>();
    sun->color = {1, 1, 1, 1};

    ground = AddRenderer("Ground", "Plane", kGround, {0, 0, 0}, {10, 1, 10}, true);
    // The box is 2 high and centred at y = 1, so its underside rests on the ground. It is left
    // non-static, unlike the ground.
    box = AddRenderer("Box", "Box", kRed, {0, 1, 0}, {2, 2, 2});
}

MeshRenderer* RenderTest::AddRenderer(const char* name, const char* mesh, Color color, Vec3 position,
                                      Vec3 scale, bool isStatic) {
    SceneObject* object = runtime.scene().CreateObject(name);
    object->transform().SetPosition(position);
    object->transform().SetLocalScale(scale);
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material.color = color;
    renderer->isStatic = isStatic;
    return renderer;
}

// Compares red, green and blue and ignores alpha. The colour is scaled to bytes by truncation, so
// 0.9 becomes 229, and a difference equal to the tolerance still matches.
bool RenderTest::Near(const uint8_t* pixel, Color color, int tolerance) {
    const float channels[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(pixel[c]) - static_cast<int>(channels[c] * 255)) > tolerance) {
            return false;
        }
    }
    return true;
}

int RenderTest::CountNear(const Pixels& pixels, Color color, int tolerance) {
    int count = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            count += Near(pixels.At(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return count;
}

void RenderTest::Keep(const Pixels& pixels, const std::string& name) {
    // Without the variable nothing is written, so ordinary runs leave no pictures behind.
    if (const char* dir = std::getenv("LONGSHOT_TEST_PNG_DIR")) {
        std::string error;
        WritePng(pixels, std::filesystem::path(dir) / (name + ".png"), error);
    }
}

}  // namespace platform::render::testing_support
