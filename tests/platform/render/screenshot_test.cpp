/*
 * Draws the fixture's known scene under changed cameras, lights, objects and materials, and checks
 * the pixels and the renderer's counters. Most tests draw once for a reference, change one thing
 * and draw again, so lighting need not be predicted exactly. Counters describe the latest draw and
 * must be read before the next one. Several tests loop over static and moving objects, and restore
 * the scene at the end of a round so that the next one starts alike.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/log.h"
#include "platform/render/render_fixture.h"
#include "platform/scene/template.h"

namespace platform::render::testing_support {
namespace {

// Mean brightness of the pixels around a world point on screen.
float BrightnessAt(const Pixels& pixels, const Camera& camera, Vec3 world) {
    // The projected point is cut to a whole pixel and the 3 x 3 block round it is averaged, which
    // evens out single-pixel noise. The result is the sum of the three channels, from 0 to 765,
    // not a 0 to 255 grey. The point must fall at least one pixel inside the picture.
    const Vec3 p = camera.WorldToScreenPoint(world);
    float sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const uint8_t* px = pixels.At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
            sum += static_cast<float>(px[0] + px[1] + px[2]);
        }
    }
    return sum / 9;
}

TEST_F(RenderTest, SkyAboveGroundBelowAndTheRedBoxInTheMiddle) {
    const Pixels pixels = Draw();
    Keep(pixels, "known_scene");
    // Rows count from the bottom, so kHeight - 2 is near the top edge. The background is unlit and
    // gets a tight tolerance; the ground's shade depends on the light and gets a wide one.
    EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight - 2), kSky, 10));
    EXPECT_TRUE(Near(pixels.At(5, 2), kGround, 90));
    const uint8_t* centre = pixels.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 120);
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
}

TEST_F(RenderTest, HalvingTheFieldOfViewQuadruplesTheBox) {
    const int wide = CountNear(Draw(), kRed);
    camera->fieldOfView /= 2;
    const int narrow = CountNear(Draw(), kRed);
    // Also keeps the division below away from zero and from a count too small for a steady ratio.
    ASSERT_GT(wide, 200);
    // About four times: exactly the square of the ratio of the half-angle tangents, edge pixels aside.
    const double expected = std::pow(std::tan(glm::radians(20.0)) / std::tan(glm::radians(10.0)), 2);
    // The view goes from 40 to 20 degrees, so the half-angles are 20 and 10: (0.364 / 0.176)
    // squared is about 4.26, and a tenth either way is allowed for edge pixels.
    EXPECT_NEAR(static_cast<double>(narrow) / wide, expected, expected * 0.1);
}

TEST_F(RenderTest, ACameraOnAnInactiveObjectOrDisabledDrawsNothing) {
    for (bool deactivateObject : {true, false}) {
        SCOPED_TRACE(deactivateObject ? "object inactive" : "camera disabled");
        if (deactivateObject) {
            camera->sceneObject().SetActive(false);
        } else {
            camera->SetEnabled(false);
        }
        const Pixels pixels = Draw();
        // The whole picture must be black: a camera that is off does not even clear to its sky
        // colour.
        EXPECT_EQ(CountNear(pixels, {0, 0, 0, 1}, 2), kWidth * kHeight);
        // Both switches are set back whichever was used; the draw after them shows that the camera
        // recovers.
        camera->sceneObject().SetActive(true);
        camera->SetEnabled(true);
        EXPECT_GT(CountNear(Draw(), kRed), 200);
    }
}

TEST_F(RenderTest, AnObjectThatIsDeactivatedOrMovedAwayDisappears) {
    struct Case {
        const char* name;
        bool isStatic;
        bool move;
    };
    for (const Case& c : {Case{"moving, deactivated", false, false}, Case{"static, deactivated", true, false},
                          Case{"static, moved away", true, true}}) {
        SCOPED_TRACE(c.name);
        box->isStatic = c.isStatic;
        // Drawing the box in place first means that its removal has to undo something already
        // drawn, which matters most for the static cases.
        ASSERT_GT(CountNear(Draw(), kRed), 200);
        if (c.move) {
            // The camera stands at z = -10 looking towards +z, so this is behind it.
            box->transform().SetPosition({0, 1, -20});
        } else {
            box->sceneObject().SetActive(false);
        }
        EXPECT_EQ(CountNear(Draw(), kRed), 0);
        box->transform().SetPosition({0, 1, 0});
        box->sceneObject().SetActive(true);
    }
}

TEST_F(RenderTest, WhatTheCameraCannotSeeIsNotDrawn) {
    const Pixels before = Draw();
    const int triangles = renderer_->stats().triangles;
    // Boxes behind the camera and far off to its side, static and moving.
    for (bool isStatic : {true, false}) {
        // One box lies 50 units behind the camera, the other about 83 degrees off its line of
        // sight. An unchanged triangle count shows that they were left out before drawing, which
        // pixels alone could not tell.
        AddRenderer("Behind", "Box", kRed, {0, 1, -60}, {2, 2, 2}, isStatic);
        AddRenderer("Aside", "Box", kRed, {80, 1, 0}, {2, 2, 2}, isStatic);
    }
    const Pixels after = Draw();
    EXPECT_EQ(renderer_->stats().triangles, triangles);
    EXPECT_EQ(CountNear(after, kRed), CountNear(before, kRed));
    // Turned towards those beside it, the camera draws them.
    camera->transform().SetEulerAngles({0, 90, 0});
    // The camera now faces +x, with the boxes at x = 80 about 7 degrees off its axis.
    Draw();
    EXPECT_GT(renderer_->stats().triangles, 0);
    EXPECT_GT(CountNear(Draw(), kRed), 0);
}

TEST_F(RenderTest, ShadowsFallOnTheSideAwayFromTheLight) {
    for (bool isStatic : {false, true}) {
        for (float yaw : {90.0f, -90.0f}) {
            SCOPED_TRACE(std::string(isStatic ? "static" : "moving") +
                         (yaw > 0 ? ", light from the left" : ", light from the right"));
            box->isStatic = isStatic;
            // At yaw 90 the light travels towards +x and at -90 towards -x. At 45 degrees the box,
            // 2 high with sides at x = -1 and 1, throws a shadow 2 long, so x = 2 or -2 is the
            // middle of it.
            sun->transform().SetEulerAngles({45, yaw, 0});
            const Pixels pixels = Draw();
            Keep(pixels,
                 std::string("shadow_") + (isStatic ? "static" : "moving") + (yaw > 0 ? "_left" : "_right"));
            const float away = BrightnessAt(pixels, *camera, {yaw > 0 ? 2.0f : -2.0f, 0, 0});
            const float toward = BrightnessAt(pixels, *camera, {yaw > 0 ? -2.0f : 2.0f, 0, 0});
            EXPECT_LT(away, toward * 0.75f);
        }
    }
    // The loop ended with the light from the right, which would darken x = -2; with shadows off
    // both sides must be about equally bright.
    sun->shadows = false;
    const Pixels unshadowed = Draw();
    EXPECT_NEAR(BrightnessAt(unshadowed, *camera, {-2, 0, 0}), BrightnessAt(unshadowed, *camera, {2, 0, 0}),
                6);
}

TEST_F(RenderTest, AMovingCastersShadowGoesWithItAndTheGroundItLeavesIsLitAgain) {
    sun->transform().SetEulerAngles({45, 90, 0});  // from the left: the box's shadow falls at x = 2
    const Vec3 shadowSpot{2, 0, 0};
    const Vec3 litSpot{2, 0, -3};  // in front of the box, where no shadow falls
    // The second round brings the box back, so the shadow must also return to ground that had been
    // lit again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        box->transform().SetPosition({0, 1, 0});
        const Pixels standing = Draw();
        EXPECT_LT(BrightnessAt(standing, *camera, shadowSpot),
                  BrightnessAt(standing, *camera, litSpot) * 0.75f);
        box->transform().SetPosition({-3, 1, 0});
        const Pixels movedAway = Draw();
        EXPECT_NEAR(BrightnessAt(movedAway, *camera, shadowSpot), BrightnessAt(movedAway, *camera, litSpot),
                    6);
        // The box now spans x = -4 to -2 and its shadow -2 to 0, with -1 in the middle.
        EXPECT_LT(BrightnessAt(movedAway, *camera, {-1, 0, 0}),
                  BrightnessAt(movedAway, *camera, litSpot) * 0.75f);
    }
}

TEST_F(RenderTest, AMovingCasterOutOfSightCastsIntoTheViewAndOneWhoseShadowCannotReachItIsLeftOut) {
    sun->transform().SetEulerAngles({30, 90, 0});  // low, from the left
    Draw();  // the static map, drawn again for the new light, counts in this frame only
    Draw();
    const int casters = renderer_->stats().shadowTriangles;
    // The light runs along x, so this box's shadow stays near z = -40 and cannot enter the view;
    // the caster count must not grow.
    AddRenderer("Behind", "Box", kRed, {0, 1, -40}, {2, 2, 2});  // behind the camera, its shadow too
    Draw();
    EXPECT_EQ(renderer_->stats().shadowTriangles, casters);
    // A wall past the left edge of the view throws its shadow across the ground the camera sees.
    AddRenderer("Wall", "Box", kRed, {-8, 2, -3}, {0.5f, 4, 10});
    const Pixels pixels = Draw();
    Keep(pixels, "shadow_from_out_of_sight");
    EXPECT_GT(renderer_->stats().shadowTriangles, casters);
    EXPECT_EQ(CountNear(pixels, kRed), CountNear(Draw(), kRed));
    // The wall is 4 high and the light 30 degrees above the ground, so the shadow is about 6.9
    // long and reaches from x = -7.75 to about -0.8. That covers x = -2 but not x = 2.
    EXPECT_LT(BrightnessAt(pixels, *camera, {-2, 0, -5}), BrightnessAt(pixels, *camera, {2, 0, -5}) * 0.75f);
}

TEST_F(RenderTest, AFlatPieceAboveTheStaticGeometryCastsAShadow) {
    // With the box gone the static geometry is the flat ground alone, so the awning lies above all of
    // it as the light sees it.
    box->sceneObject().SetActive(false);
    // Light from straight above puts the awning's shadow directly beneath it, at the origin.
    sun->transform().SetEulerAngles({90, 0, 0});  // straight down
    for (bool isStatic : {true, false}) {
        SCOPED_TRACE(isStatic ? "static" : "moving");
        MeshRenderer* awning = AddRenderer("Awning", "Plane", kRed, {0, 2, 0}, {0.3f, 1, 0.3f}, isStatic);
        const Pixels pixels = Draw();
        // The camera looks under the awning (its underside is culled) at the ground it shades.
        EXPECT_LT(BrightnessAt(pixels, *camera, {0, 0, 0}),
                  BrightnessAt(pixels, *camera, {0, 0, -3}) * 0.75f);
        // Removed at once, or the static awning would still shade the spot and the moving one
        // could pass without casting anything.
        runtime.scene().DestroyImmediate(&awning->sceneObject());
    }
}

TEST_F(RenderTest, CamerasDrawInDepthOrderInTheirViewports) {
    SceneObject* second = runtime.scene().CreateObject("Inset");
    second->transform().SetPosition({0, 1, -10});
    Camera* inset = second->AddComponent<Camera>();
    inset->backgroundColor = {1, 1, 0, 1};
    inset->rect = {0, 0.5f, 0.5f, 0.5f};  // the top-left quarter
    const Vec4 yellow{1, 1, 0, 1};
    for (float depth : {1.0f, -1.0f}) {
        inset->depth = depth;
        const Pixels pixels = Draw();
        // Where the inset lies, the camera of greater depth draws last and wins: yellow with the
        // inset on top, the main camera's sky otherwise. The top-right corner is outside the inset
        // and stays sky in both cases.
        const bool insetOnTop = depth > camera->depth;
        EXPECT_EQ(Near(pixels.At(2, kHeight - 2), {yellow.x, yellow.y, yellow.z, 1}, 10), insetOnTop);
        EXPECT_TRUE(Near(pixels.At(kWidth - 2, kHeight - 2), kSky, 10));
    }
}

TEST_F(RenderTest, FogFadesFarSurfacesToTheFogColour) {
    RenderSettings* settings = runtime.scene().CreateObject("Settings")->AddComponent<RenderSettings>();
    settings->fog = true;
    settings->fogColor = {0.9f, 0.9f, 0.9f, 1};
    settings->fogStartDistance = 0;
    // The box's front face is 9 units from the camera, beyond the fog's end at 5, so the fog
    // colour replaces it fully. With the end at 1000 the same face is barely into the fog.
    settings->fogEndDistance = 5;
    EXPECT_TRUE(Near(Draw().At(kWidth / 2, kHeight / 2), settings->fogColor, 8));
    settings->fogEndDistance = 1000;
    EXPECT_FALSE(Near(Draw().At(kWidth / 2, kHeight / 2), settings->fogColor, 60));
}

TEST_F(RenderTest, AMaterialTextureTintsTheSurfaceAndAMissingOneIsLoggedOnce) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "longshot-texture-test";
    std::filesystem::create_directories(root);
    std::string error;
    ASSERT_TRUE(WritePng({1, 1, {0, 255, 255, 255}}, root / "Cyan.png", error)) << error;
    resources::SetRoot(root);
    // White lets the texture's colour through unchanged. The texture is one cyan texel, so red
    // must vanish while green and blue stay, with low bounds that leave room for shading.
    box->material.color = {1, 1, 1, 1};
    box->material.texture = "Cyan.png";
    const Pixels pixels = Draw();
    const uint8_t* centre = pixels.At(kWidth / 2, kHeight / 2);
    EXPECT_LT(centre[0], 20);
    EXPECT_GT(centre[1], 60);
    EXPECT_GT(centre[2], 60);

    log::Capture capture;
    box->material.texture = "Missing.png";
    // Two draws with the missing texture must log one error between them, not one per frame.
    Draw();
    Draw();
    EXPECT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_TRUE(capture.Contains("Missing.png"));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace platform::render::testing_support
