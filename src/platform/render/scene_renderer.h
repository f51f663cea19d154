#pragma once

#include <memory>
#include <string>

#include "platform/render/frame_scene.h"
#include "platform/render/particle_batch.h"
#include "platform/render/renderer.h"

namespace platform::render {

// Draws the running game's scene, its particles and the interface list in two steps: gathering the
// frame, which is the processor's work alone (so a window can do it while GL still fills in the frame
// before), then handing it to GL.
class SceneRenderer {
  public:
    // Needs a current GL 3.3 core context; none with the reason in `error`.
    static std::unique_ptr<SceneRenderer> Create(std::string& error);

    // Gathers the frame as it stands, for a target of the size.
    void Gather(int width, int height);
    // Draws the frame last gathered into the framebuffer; nothing before the first gathering.
    void Render(GLuint framebuffer);
    void Draw(GLuint framebuffer, int width, int height) {
        Gather(width, height);
        Render(framebuffer);
    }
    const RenderStats& stats() const { return renderer_->stats(); }
    void SetPassTiming(bool on) { renderer_->SetPassTiming(on); }

  private:
    explicit SceneRenderer(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}

    SceneCollector collector_;
    ParticleBatch particles_;
    const FrameScene* frame_ = nullptr;  // last gathered, with the interface's list and the size
    const DrawList2D* interface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace platform::render
