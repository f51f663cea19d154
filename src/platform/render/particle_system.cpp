#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/frame/time.h"
#include "platform/render/render_registry.h"
#include "platform/scene/scene_object.h"

namespace platform::render {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

ParticleSystem::ParticleSystem() {
    Registry<ParticleSystem>::Add(this);
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::Particles() {
    if (!isActiveAndEnabled()) {
        // A disabled system on an active object keeps its routine: stop it, so that enabling the
        // system again restarts the burst as switching its object on does.
        particles_.clear();
        if (playing_) {
            StopRoutine(playing_);
            playing_ = {};
        }
    } else if (!playing_.IsRunning()) {
        Restart();
    }
    return particles_;
}

void ParticleSystem::OnFrame() {
    if (!playing_.IsRunning()) {
        Restart();
    }
}

void ParticleSystem::Restart() {
    // Each burst draws from its own sequence, the same in every run, and leaves the game's random
    // sequence alone: strikes look alike from run to run without changing what the people do.
    ++plays_;
    random_ = static_cast<uint64_t>(seed) * 0x9e3779b97f4a7c15ull + plays_;
    particles_.clear();
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    const float cosCone = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kPi / 180.0f);
    for (int i = 0; i < burstCount; ++i) {
        // Directions spread evenly over the cap of the cone around the up axis.
        const float cosTheta = Lerp(1.0f, cosCone, Random01());
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = Random01() * 2 * kPi;
        const Vec3 direction = rotation * Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle p;
        p.position = origin + direction * (spawnRadius * Random01());
        p.velocity = direction * Lerp(speed.x, speed.y, Random01());
        p.lifetime = std::max(Lerp(lifetime.x, lifetime.y, Random01()), 1e-3f);
        p.startSize = Lerp(startSize.x, startSize.y, Random01());
        particles_.push_back(p);
    }
    StopRoutine(playing_);
    playing_ = StartRoutine(Play());
}

Routine ParticleSystem::Play() {
    while (true) {
        co_await WaitFrame();
        Step(GameTime().deltaTime);
    }
}

void ParticleSystem::Step(float seconds) {
    const Vec3 fall(0, -gravity * kGravity * seconds, 0);
    const float keep = std::exp(-std::max(drag, 0.0f) * seconds);
    for (Particle& p : particles_) {
        p.age += seconds;
        // The mean of the velocities at both ends of the step: exact under gravity alone, so that a
        // frame rate of slow motion and one of normal speed trace the same arcs.
        const Vec3 before = p.velocity;
        p.velocity = (before + fall) * keep;
        p.position += (before + p.velocity) * (0.5f * seconds);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.startSize * Lerp(1.0f, endSizeScale, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color c{Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
            Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
    if (t > fadeFrom) {
        c.a *= std::clamp((1 - t) / std::max(1 - fadeFrom, 1e-3f), 0.0f, 1.0f);
    }
    return c;
}

float ParticleSystem::Random01() {
    // SplitMix64.
    uint64_t z = (random_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace platform::render
