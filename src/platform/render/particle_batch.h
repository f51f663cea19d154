#pragma once

#include <vector>

#include "platform/math/math.h"

// The particles of every active particle system of the running scene, one record per particle in
// world space, gathered once a frame without touching GL; the GPU turns each into a quad facing the
// camera that draws it.
namespace platform::render {

struct ParticleInstance {
    Vec3 position{0};  // world
    Vec3 stretch{0};   // world: the particle is drawn this long behind its position (zero: round)
    float size = 0;    // world units across
    Vec4 color{1};     // RGBA, the fade in alpha
    Vec3 style{0};     // 1 when lit, 1 when additive, edge hardness
};

struct ParticleBatch {
    std::vector<ParticleInstance> instances;
    int systems = 0;  // active particle systems with particles alive
};

// Refills `batch` from the running scene's particle systems.
void CollectParticles(ParticleBatch& batch);

}  // namespace platform::render
