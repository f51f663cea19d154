#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "autoplay/Marksman.h"
#include "platform/frame/runtime.h"
#include "platform/input/input_recording.h"
#include "platform/storage/app_folders.h"

namespace platform::render {
class Window;
}

namespace longshot {

struct AppOptions {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;  // game seconds
    uint64_t seed = 1;
    float fixedDelta = 1.0f / 60.0f;  // frame time of headless runs
    std::filesystem::path userDir;    // empty: the XDG folders
    // Empty: the build tree's assets, for the tests and benchmarks; the binary's main() fills both
    // from the asset folder it finds (FindAssetFolder).
    std::filesystem::path dataDir;
    std::filesystem::path resourcesDir;
    std::filesystem::path screenshot;  // empty: none; else a PNG of the last frame
    // With a screenshot: the run ends, and the picture is taken, once the bullet camera has followed
    // its bullet for this many seconds of real time.
    std::optional<double> screenshotBulletCamera;
    int width = 1280;  // window size, or the offscreen size of a headless run
    int height = 720;
    bool fullscreen = false;
    bool hideInterface = false;         // draw the world alone (F1 switches in a window)
    std::string scene = "Scenes/Main";  // the template that the run starts from
    std::string bannerListUrl;          // empty: the build setting's banner-list endpoint
    std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();
    // Android reads the data folder by web request, as from inside an app package.
    platform::storage::PlatformKind platformKind = platform::storage::PlatformKind::Desktop;
    // When set, the automated marksman plays through the touch state (a window's mouse is ignored).
    std::optional<AutoplayOptions> autoplay;
    std::filesystem::path record;  // empty: none; else every frame's input is written here
    std::filesystem::path replay;  // empty: none; else the run replays this recording (its seed too)
};

// One run of the game: boots the main scene and runs frames until told to stop.
class GameApp {
  public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Opens the log and makes the component types known (the process's), makes the runtime and hands
    // it the run's boot settings (folders, seed, screen size, hidden interface), opens the window
    // unless headless, then loads the main scene.
    bool Boot();
    // Whether the frame or game-time limit of the options has been reached, the bullet camera's
    // moment for the screenshot has come, or a quit was asked.
    bool Finished() const;
    void StepFrame() { runtime_->Frame(replay_ ? replay_->nextFrameSeconds() : options_.fixedDelta); }
    // Runs fixed-delta frames until Finished() or `interrupted` says so; returns the exit code.
    int RunHeadless(const std::function<bool()>& interrupted = {});
    // Runs frames in the window at the pace of the display, capped at the target frame rate, until
    // Finished() or `interrupted`; a paused game (window unfocused or minimised) runs no frames.
    int RunWindow(const std::function<bool()>& interrupted = {});
    // OnAppQuit and destruction of the scene; the log file is closed.
    void Shutdown();

    platform::Runtime& runtime() { return *runtime_; }
    const AppOptions& options() const { return options_; }
    // The automated marksman of an --autoplay run, or none.
    const Marksman* marksman() const { return marksman_.get(); }

  private:
    // Writes the requested screenshot of the scene as it is now; false when that fails.
    bool WriteScreenshot();
    // Notes since when the bullet camera has been following a bullet (after every frame).
    void WatchBulletCamera();

    AppOptions options_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<platform::render::Window> window_;
    std::unique_ptr<Marksman> marksman_;
    std::unique_ptr<platform::input::InputReplay> replay_;
    std::unique_ptr<platform::input::InputRecorder> recorder_;
    bool shutDown_ = false;
    // Real time at which the bullet camera began following its bullet; none while it does not.
    std::optional<double> bulletCameraSince_;
};

// Makes every component type of the game known to templates.
void RegisterComponentTypes();

}  // namespace longshot
