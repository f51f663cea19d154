#include "platform/render/particle_batch.h"

#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"

namespace platform::render {
namespace {

// How sharp a particle's edge is: 1 fades from the centre to the rim, higher values keep the
// middle solid and fade only near the rim.
float EdgeHardness(float softness) {
    const float s = glm::clamp(softness, 0.0f, 1.0f);
    return 1.0f + (1.0f - s) * 7.0f;
}

}  // namespace

void CollectParticles(ParticleBatch& batch) {
    batch.instances.clear();
    batch.systems = 0;
    for (ParticleSystem* system : Registry<ParticleSystem>::InRunningScene()) {
        // Asked even when switched off, so that a disabled system lets its burst go.
        const std::vector<ParticleSystem::Particle>& particles = system->Particles();
        if (particles.empty()) {
            continue;
        }
        ++batch.systems;
        const Vec3 style(system->lit ? 1.0f : 0.0f, system->additive ? 1.0f : 0.0f,
                         EdgeHardness(system->softness));
        for (const ParticleSystem::Particle& p : particles) {
            const Color c = system->ColorOf(p);
            batch.instances.push_back({p.position, p.velocity * system->stretch, system->SizeOf(p),
                                       Vec4(c.r, c.g, c.b, c.a), style});
        }
    }
}

}  // namespace platform::render
