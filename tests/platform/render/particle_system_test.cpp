/*
 * Checks how a particle burst behaves without drawing anything: where particles start, how they
 * move, age, resize and recolour, when a burst is renewed, and what a batch gathered from several
 * systems holds. The fixture makes systems with fixed speed and lifetime, so a particle's path can
 * be worked out by formula and compared. Tests step the runtime in frames of 1/60 s and read the
 * outcome through Particles(). Asking for the particles can itself start the burst, so the first
 * call decides when their ages begin to count.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/frame/runtime.h"
#include "platform/render/particle_batch.h"

namespace platform::render {
namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    // Equal ends of the lifetime and speed ranges, no cone and no gravity leave nothing to chance:
    // particles go straight along the object's up axis at 5 units a second and live 1 s. Tests
    // then change the settings they examine.
    ParticleSystem* System(const Vec3& at, SceneObject* parent = nullptr) {
        SceneObject* o = runtime.scene().CreateObject("Burst", parent);
        o->transform().SetPosition(at);
        auto* system = o->AddComponent<ParticleSystem>();
        system->burstCount = 40;
        system->lifetime = {1, 1};
        system->speed = {5, 5};
        system->coneAngle = 0;
        system->gravity = 0;
        return system;
    }
    // Runs frames of 1/60 s of real time until `gameSeconds` of game time have passed.
    void RunGameSeconds(float gameSeconds) {
        // Game time gained per frame. The scale must not be zero, as the next line divides by this
        // step.
        const float step = 1.0f / 60.0f * runtime.time().timeScale;
        // Rounding keeps a quotient just under a whole number from losing a frame: 0.25 s takes 15
        // frames at scale 1 and 300 at scale 0.05.
        for (int frames = static_cast<int>(std::lround(gameSeconds / step)); frames > 0; --frames) {
            runtime.Frame(1.0f / 60.0f);
        }
    }

    Runtime runtime;
};

TEST_F(ParticleSystemTest, ABurstLeavesTheObjectWithinItsConeAroundTheUpAxis) {
    ParticleSystem* system = System({1, 2, 3});
    system->transform().SetUp({1, 0, 0});
    system->coneAngle = 20;
    system->speed = {2, 4};
    // No frame has run yet, so the burst has to come from this call, with age 0 and still at the
    // object's position.
    const std::vector<ParticleSystem::Particle>& particles = system->Particles();
    ASSERT_EQ(particles.size(), 40u);
    float leastCos = 1;
    for (const ParticleSystem::Particle& p : particles) {
        EXPECT_EQ(p.position, Vec3(1, 2, 3));
        EXPECT_EQ(p.age, 0);
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 4 + 1e-4f);
        // Up was turned to +x, so the x share of the velocity is the cosine of the particle's
        // angle from the cone's axis; the least cosine belongs to the widest angle.
        leastCos = std::min(leastCos, p.velocity.x / speed);
    }
    EXPECT_GE(leastCos, std::cos(glm::radians(20.0f)) - 1e-4f);  // inside the cone about +x
    EXPECT_LT(leastCos, std::cos(glm::radians(10.0f)));          // and spread across it
}

TEST_F(ParticleSystemTest, ParticlesRiseFallGrowAndFadeOnGameTimeWhateverTheTimeScale) {
    ParticleSystem* system = System({0, 0, 0});
    system->gravity = 1;
    system->startSize = {0.1f, 0.1f};
    system->endSizeScale = 3;
    system->startColor = {1, 0, 0, 1};
    system->endColor = {0, 0, 1, 1};
    system->fadeFrom = 0.5f;
    for (float timeScale : {1.0f, 0.05f}) {
        SCOPED_TRACE(timeScale);
        runtime.time().timeScale = timeScale;
        // Switching off and on discards the old particles, so the second time scale starts from a
        // new burst as the first did.
        system->sceneObject().SetActive(false);
        system->sceneObject().SetActive(true);
        runtime.Frame(1.0f / 60.0f);  // the burst, at the first frame's end
        ASSERT_EQ(system->Particles().front().age, 0);

        RunGameSeconds(0.25f);
        const ParticleSystem::Particle rising = system->Particles().front();
        EXPECT_NEAR(rising.age, 0.25f, 1e-3f);
        // Launch speed less gravity's pull: 1.25 - 0.307 gives a height of about 0.943 after a
        // quarter of a second.
        EXPECT_NEAR(rising.position.y, 5 * 0.25f - 0.5f * 9.81f * 0.25f * 0.25f, 5e-3f);
        // A quarter of the way from 0.1 to three times that: 0.1 * (1 + 2 * 0.25) = 0.15. The
        // colour has likewise gone a quarter of the way from red to blue.
        EXPECT_NEAR(system->SizeOf(rising), 0.15f, 1e-3f);
        const Color early = system->ColorOf(rising);
        EXPECT_NEAR(early.r, 0.75f, 1e-3f);
        EXPECT_NEAR(early.b, 0.25f, 1e-3f);
        // The fade starts at half the lifetime, so at a quarter the alpha is still whole.
        EXPECT_EQ(early.a, 1);

        RunGameSeconds(0.5f);
        const ParticleSystem::Particle falling = system->Particles().front();
        // By 0.75 s gravity has outrun the launch: 5 - 9.81 * 0.75 is about -2.4.
        EXPECT_LT(falling.velocity.y, 0);
        EXPECT_NEAR(falling.position.y, 5 * 0.75f - 0.5f * 9.81f * 0.75f * 0.75f, 5e-3f);
        EXPECT_NEAR(system->ColorOf(falling).a, 0.5f, 1e-2f);  // halfway through its fade

        // Brings the total to just over 1 s of game time, past the lifetime.
        RunGameSeconds(0.26f);
        EXPECT_TRUE(system->Particles().empty());  // every particle has lived its second
    }
}

TEST_F(ParticleSystemTest, DragSlowsParticlesAndGravityPullsDownTheWorldWhateverTheTurn) {
    ParticleSystem* system = System({0, 0, 0});
    system->transform().SetUp({1, 0, 0});
    system->drag = 2;
    system->gravity = 0.5f;
    // Starts the burst now; left to the first frame's end, the ages would lag one frame behind the
    // time run below.
    system->Particles();
    RunGameSeconds(0.5f);
    const ParticleSystem::Particle& p = system->Particles().front();
    // Drag decays speed exponentially: 5 * e^-1 is about 1.84 after half a second.
    EXPECT_NEAR(p.velocity.x, 5 * std::exp(-2 * 0.5f), 0.02f);
    EXPECT_LT(p.velocity.y, -0.5f);
    EXPECT_NEAR(p.velocity.z, 0, 1e-4f);
    EXPECT_LT(p.position.x, 5 * 0.5f * 0.7f);  // well short of where it would be undragged
}

TEST_F(ParticleSystemTest, ASystemSwitchedOffAndOnAgainThrowsAFreshBurstFromWhereItStands) {
    SceneObject* effect = runtime.scene().CreateObject("Effect");
    ParticleSystem* system = System({0, 0, 0}, effect);
    system->Particles();
    RunGameSeconds(0.5f);
    ASSERT_NEAR(system->Particles().front().age, 0.5f, 1e-3f);

    struct Case {
        const char* name;
        std::function<void(bool)> setOn;
        bool framesOff;  // frames run while it is off
    };
    const auto activate = [](SceneObject* o) { return [o](bool on) { o->SetActive(on); }; };
    for (const Case& c :
         {Case{"the system's own object, a frame off", activate(&system->sceneObject()), true},
          Case{"its parent, a frame off", activate(effect), true},
          Case{"its parent, off and on within one frame", activate(effect), false},
          Case{"the system disabled for a frame", [&](bool on) { system->SetEnabled(on); }, true}}) {
        SCOPED_TRACE(c.name);
        // Ages the particles first, so that an age of 0 further down can come from a new burst
        // alone.
        RunGameSeconds(0.3f);
        c.setOn(false);
        if (c.framesOff) {
            runtime.Frame(1.0f / 60.0f);
            EXPECT_TRUE(system->Particles().empty());
        }
        // Moving the parent carries the system along, so the new burst must start here and not
        // where the last one did.
        effect->transform().SetPosition({4, 5, 6});
        c.setOn(true);
        const std::vector<ParticleSystem::Particle>& fresh = system->Particles();
        ASSERT_EQ(fresh.size(), 40u);
        EXPECT_EQ(fresh.front().age, 0);
        EXPECT_EQ(fresh.front().position, Vec3(4, 5, 6));
        RunGameSeconds(0.1f);
        EXPECT_NEAR(system->Particles().front().age, 0.1f, 1e-3f);  // and it plays on
        // Back to the origin, so that the next case's move is again a real change of place.
        effect->transform().SetPosition({0, 0, 0});
    }
}

TEST_F(ParticleSystemTest, TheBatchHoldsEveryActiveSystemsParticlesAsTheyLookNow) {
    ParticleSystem* sparks = System({0, 0, 0});
    sparks->stretch = 0.02f;
    sparks->additive = true;
    sparks->lit = false;
    sparks->startColor = {1, 1, 0, 1};
    sparks->startSize = {0.05f, 0.05f};
    ParticleSystem* dust = System({3, 0, 0});
    dust->burstCount = 5;
    ParticleSystem* off = System({6, 0, 0});
    off->sceneObject().SetActive(false);

    ParticleBatch batch;
    CollectParticles(batch);
    EXPECT_EQ(batch.systems, 2);
    // 40 sparks and 5 dust particles; the inactive system adds none. The sparks, created first,
    // are expected at the front and the dust at the back.
    ASSERT_EQ(batch.instances.size(), 45u);
    const ParticleInstance& spark = batch.instances.front();
    EXPECT_EQ(spark.stretch, Vec3(0, 5 * 0.02f, 0));  // its velocity times the stretch
    EXPECT_EQ(spark.size, 0.05f);
    EXPECT_EQ(spark.color, Vec4(1, 1, 0, 1));
    EXPECT_EQ(spark.style.x, 0);  // unlit
    EXPECT_EQ(spark.style.y, 1);  // additive
    EXPECT_EQ(batch.instances.back().position, Vec3(3, 0, 0));
    EXPECT_EQ(batch.instances.back().stretch, Vec3(0));
}

}  // namespace
}  // namespace platform::render
