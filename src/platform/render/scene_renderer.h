#pragma once

#include <memory>
#include <string>

#include "platform/render/frame_scene.h"
#include "platform/render/particle_batch.h"
#include "platform/render/renderer.h"

namespace platform::render {

// Draws the running game's scene, its particles and the interface list: gathers the frame, then hands
// it to GL.
class SceneRenderer {
  public:
    // Needs a current GL 3.3 core context; none with the reason in `error`.
    static std::unique_ptr<SceneRenderer> Create(std::string& error);

    void Draw(GLuint framebuffer, int width, int height);
    const RenderStats& stats() const { return renderer_->stats(); }
    void SetPassTiming(bool on) { renderer_->SetPassTiming(on); }

  private:
    explicit SceneRenderer(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}

    SceneCollector collector_;
    ParticleBatch particles_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace platform::render
