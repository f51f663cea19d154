/*
 * Opens an SDL window with an OpenGL context and joins it to the runtime's frame loop through two
 * systems, one for input and one for drawing. Input turns SDL events into pointer, key, pause and
 * display mode changes, and the wanted mode is applied after the events are read. Drawing runs one
 * frame behind the screen: a flag records that a finished frame waits in the back buffer, and
 * whoever swaps clears it. While the runtime is paused, events are pumped separately and window
 * events may still cause a swap.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>

#include "platform/input/desktop_input.h"
#include "platform/input/sdl_input.h"
#include "platform/log/log.h"
#include "platform/render/display_mode.h"
#include "platform/render/offscreen.h"
#include "platform/render/screen.h"
#include "platform/ui/interface_drawer.h"

namespace platform::render {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Touches arrive as finger events; the mouse must not pose as a finger, nor fingers as the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only once SDL's video is up, so that on each later failure the destructor undoes just
    // what was reached and balances the init above.
    std::unique_ptr<Window> made(new Window());
    // These attributes must be set before the window is created, since SDL picks its pixel format
    // and context from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    made->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (made->window_ == nullptr) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return nullptr;
    }
    made->context_ = SDL_GL_CreateContext(made->window_);
    if (made->context_ == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval and the renderer both need a current context, which SDL_GL_CreateContext
    // has just made this one.
    made->SetVerticalSync(options.verticalSync);
    made->scene_ = SceneRenderer::Create(error);
    if (!made->scene_) {
        return nullptr;
    }
    made->UpdateSize();
    return made;
}

Window::~Window() {
    // The runtime may have ended before the window, so the pointer is used only while the existing
    // runtime is the one attached to. The systems must go because their lambdas hold `this`.
    if (runtime_ != nullptr && Runtime::Exists() && &Runtime::Get() == runtime_) {
        runtime_->RemoveSystem(systems_[0]);
        runtime_->RemoveSystem(systems_[1]);
    }
    if (context_ != nullptr) {
        // The renderer is released by hand while its context is current; left to the member's own
        // destructor, it would go after the context was deleted.
        SDL_GL_MakeCurrent(window_, context_);
        scene_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Attach(Runtime& runtime) {
    runtime_ = &runtime;
    systems_[0] = runtime.AddSystem(FramePhase::Input, [this](float) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            HandleEvent(event);
        }
        // Runs after the events, so a full-screen key pressed in this frame takes effect in it,
        // and before the size is read.
        FollowWantedMode();
        UpdateSize();
        pointer_.Publish();
        const bool keepAwake = runtime_->sleepTimeout() == SleepTimeout::NeverSleep;
        // SDL is told only when the wish changes; the flag starts false, in line with the hint in
        // Open that allows the screen saver.
        if (keepAwake != screenSaverOff_) {
            screenSaverOff_ = keepAwake;
            keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }
    });
    systems_[1] = runtime.AddSystem(FramePhase::Draw, [this](float) {
        // The window draws before the interface's own drawing work in this phase: the list first. The
        // frame is gathered while GL may still fill in the one before, which is then shown.
        ui::BuildInterfaceDrawList();
        scene_->Gather(drawableWidth_, drawableHeight_);
        // The waiting frame must be swapped before Render draws over it in the back buffer. The
        // first draw phase shows frame 1 itself, the second only draws frame 2, and the third
        // shows frame 2 and draws frame 3.
        PresentDrawn();
        Render();
        glFlush();
        drawnNotShown_ = true;
        if (!shownOnce_) {
            PresentDrawn();
        }
    });
}

// Waits for one event at most, then drains what is queued and returns, so it can come back well
// before the time is up. Pointer changes are published by the next input phase.
void Window::WaitForEvents(int milliseconds) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) != 0) {
        HandleEvent(event);
        while (SDL_PollEvent(&event)) {
            HandleEvent(event);
        }
    }
}

void Window::HandleEvent(const SDL_Event& event) {
    const input::WindowMetrics metrics = [&] {
        input::WindowMetrics m;
        SDL_GetWindowSize(window_, &m.windowWidth, &m.windowHeight);
        m.drawableWidth = drawableWidth_;
        m.drawableHeight = drawableHeight_;
        return m;
    }();
    // The pointer tracker gets the first look; an event it takes goes no further.
    if (input::FeedPointerEvent(event, metrics, pointer_)) {
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            if (runtime_ != nullptr) {
                runtime_->RequestQuit();
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat) {
                break;  // a key held down counts once
            }
            if (event.key.keysym.sym == SDLK_F11 ||
                (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
                // Only the wish is changed here; FollowWantedMode does the switch in the input
                // phase.
                WantedDisplayMode().fullscreen = !fullscreen();
            } else if (event.key.keysym.sym == SDLK_F1) {
                ui::SetInterfaceHidden(!ui::InterfaceHidden());
            } else {
                input::FeedKeyEvent(event.key);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    // Releases made while another window has the focus may never arrive here, so
                    // held pointers are let go now.
                    pointer_.ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // A paused game draws no frames; show the last scene again when uncovered.
                    if (runtime_ != nullptr && runtime_->paused() && !minimised_) {
                        Draw();
                        // Draw does not set this flag, and without it PresentDrawn would do
                        // nothing.
                        drawnNotShown_ = true;
                        PresentDrawn();
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateSize();
                    break;
                default:
                    break;
            }
            // Runs after each window event, using the focus and minimised flags set above.
            UpdatePause();
            break;
        default:
            break;
    }
}

void Window::UpdatePause() {
    if (runtime_ != nullptr) {
        // Both conditions must clear before the game resumes: a window restored without the focus
        // stays paused.
        runtime_->SetPaused(!focused_ || minimised_);
        if (runtime_->paused()) {
            // No draw phase follows during a pause, so the waiting frame is shown now.
            PresentDrawn();
        }
    }
}

void Window::PresentDrawn() {
    // After a swap the back buffer's contents are undefined, so the same frame must not be swapped
    // twice.
    if (drawnNotShown_) {
        SDL_GL_SwapWindow(window_);
        drawnNotShown_ = false;
        shownOnce_ = true;
    }
}

void Window::FollowWantedMode() {
    const DisplayMode& wanted = WantedDisplayMode();
    if (wanted.fullscreen != fullscreen()) {
        SetFullscreen(wanted.fullscreen);
    }
    if (wanted.verticalSync != verticalSync_) {
        SetVerticalSync(wanted.verticalSync);
    }
}

void Window::SetVerticalSync(bool on) {
    // Keeps what was asked for, not what the driver granted, so FollowWantedMode does not retry a
    // refused setting every frame.
    verticalSync_ = on;
    // Adaptive vertical sync where the driver has it, else plain vertical sync.
    if (on && SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    } else if (!on) {
        SDL_GL_SetSwapInterval(0);
    }
}

void Window::UpdateSize() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // At least one pixel each way, so a ratio of the two sizes stays defined even when SDL reports
    // zero.
    drawableWidth_ = std::max(drawableWidth_, 1);
    drawableHeight_ = std::max(drawableHeight_, 1);
    Screen::SetSize(drawableWidth_, drawableHeight_);
}

void Window::Draw() {
    scene_->Gather(drawableWidth_, drawableHeight_);
    Render();
}

void Window::Render() {
    SDL_GL_MakeCurrent(window_, context_);
    scene_->Render(0);
}

bool Window::Screenshot(const std::filesystem::path& file, std::string& error) {
    // Draws afresh, because the back buffer cannot be relied on after a swap.
    Draw();
    return WritePng(ReadPixels(0, drawableWidth_, drawableHeight_), file, error);
}

double Window::syncInterval() const {
    SDL_DisplayMode mode;
    // Adaptive sync reports -1 and so counts as paced. SDL gives a refresh rate of 0 when it is
    // unknown, which must not reach the division; 60 Hz gives about 0.0167.
    if (SDL_GL_GetSwapInterval() == 0 || SDL_GetWindowDisplayMode(window_, &mode) != 0 ||
        mode.refresh_rate <= 0) {
        return 0;
    }
    return 1.0 / mode.refresh_rate;
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warning("Full screen cannot be switched: {}", SDL_GetError());
    }
    // The run now wants what the window shows, so a switch that failed is not tried every frame.
    WantedDisplayMode().fullscreen = this->fullscreen();
    UpdateSize();
}

}  // namespace platform::render
