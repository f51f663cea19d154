#pragma once

#include <memory>
#include <string>

#include "platform/render/offscreen.h"
#include "platform/render/scene_renderer.h"

namespace platform::render {

// Renders the running game without a display: headless screenshots, tests and benchmarks. One may
// serve several runs in turn (it holds no state of a run); each run's screen size (Screen::SetSize)
// should be the renderer's, as the app makes both from --size.
class OffscreenRenderer {
  public:
    // None with the reason in `error` (no EGL, no OpenGL 3.3).
    static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& error);
    ~OffscreenRenderer();

    // Draws the scene as it is now; with `readBack` returns the picture, else waits for GL to finish.
    Pixels Draw(bool readBack = true);
    const RenderStats& stats() const { return scene_->stats(); }

  private:
    OffscreenRenderer() = default;

    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace platform::render
