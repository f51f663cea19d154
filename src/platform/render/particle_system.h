#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame/routine.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform::render {

// A burst of camera-facing particles thrown out along the object's up axis when the object becomes
// active, simulated in world space on game time (slow motion slows them): gravity pulls them down the
// world's y axis, drag slows them, and each one's size and colour go from their start to their end
// over its life, fading out over the last part of it. Switching the object off (or the system)
// clears them; switching it on again throws a fresh burst from where the object then stands.
class ParticleSystem : public Component {
  public:
    struct Particle {
        Vec3 position{0};  // world
        Vec3 velocity{0};  // world, units per second
        float age = 0;     // game seconds
        float lifetime = 1;
        float startSize = 0.1f;
    };

    ParticleSystem();

    int burstCount = 20;
    Vec2 lifetime{0.5f, 1};  // seconds, each particle's drawn between the two
    Vec2 speed{1, 3};        // units per second at birth
    float coneAngle = 30;    // degrees: directions within this angle of the up axis
    float spawnRadius = 0;   // particles are born within this distance of the object
    float gravity = 1;       // times 9.81 units per second squared, down the world's y axis
    float drag = 0;          // share of the velocity lost per second, as an exponential rate
    Vec2 startSize{0.05f, 0.1f};
    float endSizeScale = 1;  // size at the end of life, as a multiple of the start size
    Color startColor;
    Color endColor;
    float fadeFrom = 0.5f;  // share of the life after which the particle fades out
    float stretch = 0;      // seconds of travel a particle is drawn long along its velocity (0: round)
    float softness = 0.5f;  // 0: a hard-edged disc, 1: soft all the way from the centre
    bool lit = true;        // shaded by the ambient light and the sun; off: drawn in its own colour
    bool additive = false;  // adds light to what lies behind (sparks) instead of covering it
    int seed = 1;

    // The particles alive, restarting the burst first if the object has been switched off (or the
    // system disabled) since it last began; empty while the object is inactive or the system off.
    const std::vector<Particle>& Particles();
    // The state of one particle at its age: size, and colour with the fade in its alpha.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    static void Fields(FieldTable<ParticleSystem>& t) {
        t.Add("burstCount", &ParticleSystem::burstCount)
            .Add("lifetime", &ParticleSystem::lifetime)
            .Add("speed", &ParticleSystem::speed)
            .Add("coneAngle", &ParticleSystem::coneAngle)
            .Add("spawnRadius", &ParticleSystem::spawnRadius)
            .Add("gravity", &ParticleSystem::gravity)
            .Add("drag", &ParticleSystem::drag)
            .Add("startSize", &ParticleSystem::startSize)
            .Add("endSizeScale", &ParticleSystem::endSizeScale)
            .Add("startColor", &ParticleSystem::startColor)
            .Add("endColor", &ParticleSystem::endColor)
            .Add("fadeFrom", &ParticleSystem::fadeFrom)
            .Add("stretch", &ParticleSystem::stretch)
            .Add("softness", &ParticleSystem::softness)
            .Add("lit", &ParticleSystem::lit)
            .Add("additive", &ParticleSystem::additive)
            .Add("seed", &ParticleSystem::seed);
    }

  protected:
    void OnFrame() override;

  private:
    // Clears the particles and throws a new burst from the object's pose.
    void Restart();
    // Moves the particles on every frame's game time. Deactivation ends every routine the object's
    // components own, so once it has stopped the object has been switched off since the burst, even
    // if it was switched on again within the same frame (a pooled effect taken again at once).
    Routine Play();
    void Step(float seconds);
    float Random01();

    std::vector<Particle> particles_;
    RoutineHandle playing_;
    uint64_t plays_ = 0;
    uint64_t random_ = 0;
};

}  // namespace platform::render
