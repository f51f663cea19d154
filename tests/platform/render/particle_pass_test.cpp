#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/render/render_fixture.h"

namespace platform::render::testing_support {
namespace {

// A still cloud of large particles on the line from the camera to the red box.
class ParticlePassTest : public RenderTest {
  protected:
    ParticleSystem* Cloud(const Vec3& at, Color color, bool additive) {
        SceneObject* o = runtime.scene().CreateObject("Cloud");
        o->transform().SetPosition(at);
        auto* cloud = o->AddComponent<ParticleSystem>();
        cloud->burstCount = 30;
        cloud->speed = {0, 0};
        cloud->gravity = 0;
        cloud->spawnRadius = 0.2f;
        cloud->startSize = {0.8f, 0.8f};
        cloud->startColor = color;
        cloud->endColor = color;
        cloud->softness = 0;
        cloud->lit = false;
        cloud->additive = additive;
        return cloud;
    }
    const uint8_t* Centre(const Pixels& pixels) const { return pixels.At(kWidth / 2, kHeight / 2); }
};

TEST_F(ParticlePassTest, ParticlesCoverWhatLiesBehindOrAddToItInOneDrawAndHideBehindSolidsAndOtherLayers) {
    Draw();
    const int solidDraws = renderer_->stats().drawCalls;
    ParticleSystem* cloud = Cloud({0, 1, -5}, {1, 1, 1, 1}, false);
    const Pixels covered = Draw();
    Keep(covered, "particles_in_front");
    EXPECT_TRUE(Near(Centre(covered), {1, 1, 1, 1}, 30));
    EXPECT_EQ(renderer_->stats().drawCalls, solidDraws + 1);
    EXPECT_EQ(renderer_->stats().particles, 30);

    camera->cullingMask = LayerBit(8);  // a camera of figures on a layer of their own draws none
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
    camera->cullingMask = kEveryLayer;

    cloud->transform().SetPosition({0, 1, 3});  // behind the box
    cloud->sceneObject().SetActive(false);
    cloud->sceneObject().SetActive(true);
    const Pixels hidden = Draw();
    EXPECT_GT(Centre(hidden)[0], 120);  // still the red box
    EXPECT_LT(Centre(hidden)[1], 60);

    ParticleSystem* glow = Cloud({0, 1, -5}, {0, 0.6f, 0, 1}, true);
    cloud->sceneObject().SetActive(false);
    const Pixels added = Draw();
    Keep(added, "particles_added");
    EXPECT_GT(Centre(added)[0], 120);  // the box's red stays
    EXPECT_GT(Centre(added)[1], 130);  // and the glow's green comes on top

    glow->sceneObject().SetActive(false);
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, solidDraws);  // nothing alive, nothing drawn
}

}  // namespace
}  // namespace platform::render::testing_support
