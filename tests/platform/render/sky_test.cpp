// The hemisphere ambient light and the sky that cameras clearing to it paint behind the scene.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/render_fixture.h"

namespace platform::render::testing_support {
namespace {

class SkyTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        settings = runtime.scene().CreateObject("Settings")->AddComponent<RenderSettings>();
    }

    // A deep blue overhead fading to a warm horizon.
    void SetSkyColours() {
        settings->skyColor = {0.1f, 0.2f, 0.9f, 1};
        settings->horizonColor = {0.9f, 0.8f, 0.6f, 1};
    }

    RenderSettings* settings = nullptr;
};

TEST_F(SkyTest, SurfacesTakeTheSkyAmbientFacingUpTheGroundsFacingDownAndTheMeanSideways) {
    sun->SetEnabled(false);
    settings->ambientLight = {0.8f, 0.8f, 0.8f, 1};
    settings->ambientGroundColor = {0, 0, 0.8f, 1};
    ground->material.color = {1, 1, 1, 1};
    box->material.color = {1, 1, 1, 1};
    // A white board above the eye, seen from below.
    AddRenderer("Ceiling", "Plane", {1, 1, 1, 1}, {0, 3, -4}, {0.4f, 1, 0.4f})
        ->transform()
        .SetEulerAngles({180, 0, 0});
    const Pixels pixels = Draw();
    Keep(pixels, "hemisphere_ambient");
    EXPECT_TRUE(Near(pixels.At(5, 2), {0.8f, 0.8f, 0.8f, 1}, 6));                     // the ground
    EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight / 2), {0.4f, 0.4f, 0.8f, 1}, 6));  // the box's side
    EXPECT_TRUE(Near(pixels.At(kWidth / 2, kHeight - 3), {0, 0, 0.8f, 1}, 6));        // the ceiling
}

TEST_F(SkyTest, ACameraClearingToTheSkyPaintsTheGradientAndTheSunWhereNothingIsDrawn) {
    SetSkyColours();
    // The sun 10 degrees above the horizon straight ahead, shining towards the camera.
    sun->transform().SetEulerAngles({10, 180, 0});
    for (CameraClearFlags flags : {CameraClearFlags::SolidColor, CameraClearFlags::Sky}) {
        camera->clearFlags = flags;
        const Pixels pixels = Draw();
        const uint8_t* nearHorizon = pixels.At(5, kHeight / 2 + 4);
        const uint8_t* high = pixels.At(5, kHeight - 1);
        const uint8_t* sunDisc = pixels.At(kWidth / 2, kHeight / 2 + 30);
        if (flags == CameraClearFlags::SolidColor) {
            EXPECT_TRUE(Near(high, kSky, 4));
            EXPECT_TRUE(Near(sunDisc, kSky, 4));
            continue;
        }
        Keep(pixels, "sky");
        EXPECT_TRUE(Near(nearHorizon, settings->horizonColor, 40));
        EXPECT_FALSE(Near(high, settings->horizonColor, 60));
        EXPECT_LT(high[0], nearHorizon[0]);
        EXPECT_GT(high[2], nearHorizon[2]);
        for (int c = 0; c < 3; ++c) {
            EXPECT_GT(sunDisc[c], 245);
        }
        // What the scene draws stays in front of the sky: the red box, its face in its own shade.
        const uint8_t* centre = pixels.At(kWidth / 2, kHeight / 2);
        EXPECT_GT(centre[0], 2 * centre[1]);
        EXPECT_GT(centre[0], 2 * centre[2]);
    }
}

TEST_F(SkyTest, BelowTheHorizonTheSkyIsTheHorizonsColourAndCostsNoDraw) {
    SetSkyColours();
    camera->clearFlags = CameraClearFlags::Sky;
    ground->sceneObject().SetActive(false);
    // A sun high behind the camera, looking straight down at the box; and a sun setting ahead, its
    // glow all round it, looking down the way it lies with the top of the view below the horizon.
    struct Case {
        Vec3 sun;
        Vec3 eye;
        Vec3 look;
    };
    for (const Case& c :
         {Case{{60, 0, 0}, {0, 12, 0}, {90, 0, 0}}, Case{{2, 180, 0}, {0, 6, -8}, {35, 0, 0}}}) {
        SCOPED_TRACE(c.sun.y);
        sun->transform().SetEulerAngles(c.sun);
        camera->transform().SetPosition({0, 1, -10});
        camera->transform().SetEulerAngles({0, 0, 0});
        Draw();
        const int drawsLookingAhead = renderer_->stats().drawCalls;
        camera->transform().SetPosition(c.eye);
        camera->transform().SetEulerAngles(c.look);
        const Pixels pixels = Draw();
        Keep(pixels, "sky_below_horizon");
        EXPECT_EQ(renderer_->stats().drawCalls, drawsLookingAhead - 1);
        EXPECT_TRUE(Near(pixels.At(2, 2), settings->horizonColor, 1));
        EXPECT_TRUE(Near(pixels.At(kWidth - 3, kHeight - 3), settings->horizonColor, 1));
        const uint8_t* box = pixels.At(kWidth / 2, kHeight / 2);  // red, in the sun or in shade
        EXPECT_GT(box[0], 2 * box[1]);
        EXPECT_GT(box[0], 2 * box[2]);
    }
}

// Painted beneath the world, the sky keeps to a round view as the world does: beyond the octagon
// round its circle the clear's horizon colour is left, within it the gradient shows.
TEST_F(SkyTest, UnderARoundViewTheSkyIsPaintedOnlyWithinTheOctagonRoundIt) {
    SetSkyColours();
    camera->clearFlags = CameraClearFlags::Sky;
    camera->transform().SetEulerAngles({-30, 0, 0});  // looking up: sky over the whole view
    const Pixels open = Draw();
    InterfaceDrawList().roundView = RoundView{{80, 60}, 30};
    const Pixels round = Draw();
    Keep(round, "sky_round_view");
    const uint8_t* corner = round.At(kWidth - 3, kHeight - 3);
    EXPECT_FALSE(Near(open.At(kWidth - 3, kHeight - 3), settings->horizonColor, 20));
    EXPECT_TRUE(Near(corner, settings->horizonColor, 1));
    EXPECT_EQ(std::memcmp(round.At(80, 80), open.At(80, 80), 4), 0);  // within the circle
    InterfaceDrawList().roundView.reset();
}

}  // namespace
}  // namespace platform::render::testing_support
