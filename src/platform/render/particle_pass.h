#pragma once

#include <string>

#include "platform/render/frame_scene.h"
#include "platform/render/gl_objects.h"
#include "platform/render/particle_batch.h"

namespace platform::render {

// Draws a frame's particles as quads facing each camera, all in one instanced draw: after the solid
// geometry, tested against its depth without writing any, blended over it (or added to it), lit by
// the ambient light and half the sun where asked, and fogged like the rest.
class ParticlePass {
  public:
    // Needs a current GL context; an empty `error` means it is ready.
    explicit ParticlePass(std::string& error);

    // Sends the frame's particles to the GPU, once a frame before the cameras draw.
    void Upload(const ParticleBatch& batch);
    // Draws the uploaded particles for one camera; returns the number of draw calls made.
    int Draw(const CameraView& camera, const LightState& light, const Environment& environment);

  private:
    gl::Program program_;
    GLint viewProjection_ = -1, cameraPosition_ = -1, cameraForward_ = -1, cameraRight_ = -1, cameraUp_ = -1,
          shade_ = -1, fog_ = -1, fogColor_ = -1;
    gl::VertexArray vertexArray_;
    gl::Buffer corners_;
    gl::Buffer instances_;
    GLsizei count_ = 0;
};

}  // namespace platform::render
