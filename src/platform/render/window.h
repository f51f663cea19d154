#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/frame/runtime.h"
#include "platform/input/pointer_tracker.h"
#include "platform/render/scene_renderer.h"

union SDL_Event;
struct SDL_Window;

namespace platform::render {

struct WindowOptions {
    std::string title = "Longshot";
    int width = 1280;  // window size in screen points
    int height = 720;
    bool fullscreen = false;
    bool verticalSync = true;
};

// The desktop window with its GL context. Attached to a runtime it runs in the frame: in the events
// phase it reads SDL's events (the left button and fingers become touches, the right button, the
// wheel and the keys the game answers go to the desktop input; losing the focus or minimising
// pauses the runtime and getting it back resumes it; closing asks the game to quit; F11 and
// Alt+Enter switch full screen, F1 hides the interface) and keeps the screen size at the drawable
// size, then follows the run's wanted display mode (display_mode.h: full screen, vertical sync); in
// the draw phase it gathers the frame, presents the frame drawn the time before, with vertical sync
// unless that is off, then draws the scene and hands it to the rasteriser without waiting for it: the
// software rasteriser fills it in while the next frame's game work runs, and the next draw phase shows it.
// The first frame is shown at once, and a pause shows the frame drawn last.
class Window {
  public:
    // None with the reason in `error`.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Attach(Runtime& runtime);
    // Handles the events that arrive within `milliseconds` (for a paused game, which runs no frames).
    void WaitForEvents(int milliseconds);
    // Draws the scene as it is now and writes it as a PNG; false with the reason in `error`.
    bool Screenshot(const std::filesystem::path& file, std::string& error);

    // Seconds between two presented frames when vertical sync paces them, else 0.
    double syncInterval() const;
    bool fullscreen() const;
    void SetFullscreen(bool fullscreen);
    const RenderStats& stats() const { return scene_->stats(); }

  private:
    Window() = default;
    void HandleEvent(const SDL_Event& event);
    void UpdateSize();
    void UpdatePause();
    void FollowWantedMode();
    void SetVerticalSync(bool on);
    // Gathers the frame and draws it (Render).
    void Draw();
    // Draws the frame last gathered.
    void Render();
    // Shows the frame drawn last, once it is filled in, unless it is on screen already.
    void PresentDrawn();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    input::PointerTracker pointer_;
    Runtime* runtime_ = nullptr;
    int systems_[2] = {0, 0};
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    bool focused_ = true;
    bool drawnNotShown_ = false;
    bool shownOnce_ = false;
    bool minimised_ = false;
    bool screenSaverOff_ = false;
    bool verticalSync_ = true;
};

}  // namespace platform::render
