/*
 * Takes one run of the game from its options to its exit code. Boot prepares the log, the
 * settings, the input sources and the scene; RunHeadless or RunWindow then steps frames until
 * Finished or an interrupt, and ends by writing the screenshot if one was asked for. The runtime
 * is shared by all of these steps, so a run method may be called only after Boot has returned
 * true. Shutdown takes the run down, at the latest from the destructor.
 */
#include "app/game_app.h"

#include <thread>

#include "build_settings.h"
#include "core/SettingsFile.h"
#include "monetisation/NRBannerAds.h"
#include "platform/audio/audio.h"
#include "platform/frame/frame_pacing.h"
#include "platform/frame/random.h"
#include "platform/log/log.h"
#include "platform/render/display_mode.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "platform/scene/template.h"
#include "platform/storage/user_dirs.h"
#include "platform/ui/interface_drawer.h"
#include "ui/InterfaceLanguage.h"

namespace longshot {

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {
    // Each folder is filled in on its own, so a caller may name one and leave the other to the
    // build's asset folder.
    if (options_.dataDir.empty()) {
        options_.dataDir = std::filesystem::path(LONGSHOT_ASSET_DIR) / "data";
    }
    if (options_.resourcesDir.empty()) {
        options_.resourcesDir = std::filesystem::path(LONGSHOT_ASSET_DIR) / "resources";
    }
}

GameApp::~GameApp() {
    Shutdown();
}

bool GameApp::Boot() {
    // The process's: the log (its file in this run's state folder) and the component types.
    const platform::UserDirs userDirs = options_.userDir.empty()
                                            ? platform::UserDirs::FromEnvironment()
                                            : platform::UserDirs::Under(options_.userDir);
    platform::log::OpenFile(userDirs.logFile());
    if (!options_.replay.empty()) {
        std::string error;
        // A replay is opened before anything uses the seed or the size, because its header
        // overwrites them in the options. The random numbers, the screen, the window and a new
        // recording therefore all take the recorded values.
        replay_ = platform::input::InputReplay::Open(options_.replay, error);
        if (!replay_) {
            platform::log::Error("No replay: {}", error);
            return false;
        }
        // The recorded run's seed and screen, so that it happens again as it did.
        options_.seed = replay_->header().seed;
        options_.width = replay_->header().width;
        options_.height = replay_->header().height;
    }
    platform::log::Info("Longshot {} starting ({}, seed {})", LONGSHOT_VERSION,
                        options_.headless ? "headless" : "window", options_.seed);
    RegisterComponentTypes();

    // The run's: the runtime, then its boot settings, before anything in the run reads them.
    runtime_ = std::make_unique<platform::Runtime>();
    runtime_->SetHeadless(options_.headless);
    platform::SetCurrentUserDirs(userDirs);
    platform::storage::SetPlatformKind(options_.platformKind);
    platform::storage::SetDataFolder(options_.dataDir);
    platform::resources::SetRoot(options_.resourcesDir);
    // Seeding comes before the scene is instantiated, so random numbers drawn while it loads also
    // follow from the seed.
    platform::Random::Seed(options_.seed);
    platform::Screen::SetSize(options_.width, options_.height);
    platform::ui::SetInterfaceHidden(options_.hideInterface);
    SetBannerListEndpoint(options_.bannerListUrl.empty() ? LONGSHOT_BANNER_LIST_URL : options_.bannerListUrl);
    // The player's settings, before the window opens: it shows their display mode from the first frame.
    // --fullscreen sets full screen for this run's settings.
    Settings& settings = CurrentSettings() = LoadSettingsFile(userDirs.settingsFile());
    // The option can only switch full screen on: if the settings file already asks for it, leaving
    // the option out does not turn it off.
    settings.fullscreen = settings.fullscreen || options_.fullscreen;
    platform::render::DisplayMode& display = platform::render::WantedDisplayMode();
    display = {.fullscreen = settings.fullscreen, .verticalSync = settings.verticalSync};
    SetInterfaceLanguage(settings.language);
    if (!options_.headless) {
        std::string error;
        window_ = platform::render::Window::Open({.width = options_.width,
                                                  .height = options_.height,
                                                  .fullscreen = display.fullscreen,
                                                  .verticalSync = display.verticalSync},
                                                 error);
        if (!window_) {
            platform::log::Error("No window: {}", error);
            return false;
        }
        window_->Attach(*runtime_);
        platform::audio::Audio::Get().OpenDevice();
    }
    // What fills the touch state joins the input phase after the window's pointer; the recorder last.
    if (options_.autoplay) {
        marksman_ = std::make_unique<Marksman>(*options_.autoplay);
        marksman_->Attach(*runtime_);
    }
    if (replay_) {
        replay_->Attach(*runtime_);
    }
    if (!options_.record.empty()) {
        std::string error;
        // The header takes the options as they stand now, so recording during a replay stores the
        // replayed seed and size.
        recorder_ = platform::input::InputRecorder::Open(
            options_.record, {.seed = options_.seed, .width = options_.width, .height = options_.height},
            error);
        if (!recorder_) {
            platform::log::Error("No recording: {}", error);
            return false;
        }
        recorder_->Attach(*runtime_);
    }
    // The scene comes last, when the folders, settings and input sources are all in place for its
    // objects.
    if (platform::Instantiate(options_.scene) == nullptr) {
        platform::log::Error("The scene {} could not be loaded from {}", options_.scene,
                             options_.resourcesDir.string());
        return false;
    }
    platform::log::Info("Scene {} loaded", options_.scene);
    return true;
}

bool GameApp::Finished() const {
    const platform::Time& time = runtime_->time();
    // The first condition that holds ends the run, and limits that were not given are skipped. The
    // small allowance absorbs rounding in summed frame times: with a limit of 10 seconds,
    // 9.9999999999 already counts as reached, which saves an extra frame.
    return runtime_->quitRequested() || (replay_ && replay_->finished()) ||
           (options_.frames && time.frameCount >= *options_.frames) ||
           (options_.seconds && time.time + 1e-9 >= *options_.seconds);
}

int GameApp::RunHeadless(const std::function<bool()>& interrupted) {
    while (!Finished()) {
        if (interrupted && interrupted()) {
            runtime_->RequestQuit();
            break;
        }
        StepFrame();
    }
    // A screenshot that was asked for but failed turns the exit code into 1, whatever code the
    // runtime holds.
    const int code = WriteScreenshot() ? runtime_->exitCode() : 1;
    platform::log::Info("Stopping after {} frames, {:.2f} s of game time", runtime_->time().frameCount,
                        runtime_->time().time);
    return code;
}

int GameApp::RunWindow(const std::function<bool()>& interrupted) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool first = true;
    while (!Finished()) {
        if (interrupted && interrupted()) {
            runtime_->RequestQuit();
            break;
        }
        if (runtime_->paused()) {
            // The wait is bounded so that the loop keeps returning to the quit and interrupt
            // checks while paused.
            window_->WaitForEvents(100);
            last = Clock::now();  // the pause does not count as frame time
            continue;
        }
        const Clock::time_point start = Clock::now();
        // A replay supplies its own frame lengths. Otherwise the first frame has no earlier one to
        // measure from and takes the fixed step, and later frames take the time between starts:
        // starts 20 ms apart give 0.02.
        const float seconds = replay_ ? replay_->nextFrameSeconds()
                              : first ? options_.fixedDelta
                                      : std::chrono::duration<float>(start - last).count();
        // Keeping the start, not the end, makes the next measurement include this frame's work and
        // any sleep after it.
        last = start;
        runtime_->Frame(seconds);
        if (first) {
            first = false;
            platform::log::Info(
                "First frame shown {:.0f} ms after start",
                std::chrono::duration<double, std::milli>(Clock::now() - options_.startTime).count());
        }
        // Vertical sync paces the loop; the target frame rate caps it where the display is faster.
        if (const auto notBefore = platform::NextFrameNotBefore(start, runtime_->time().targetFrameRate,
                                                                window_->syncInterval())) {
            std::this_thread::sleep_until(*notBefore);
        }
    }
    const int code = WriteScreenshot() ? runtime_->exitCode() : 1;
    platform::log::Info("Stopping after {} frames, {:.2f} s of game time", runtime_->time().frameCount,
                        runtime_->time().time);
    return code;
}

bool GameApp::WriteScreenshot() {
    // No path means nothing was asked for, which counts as success and leaves the exit code alone.
    if (options_.screenshot.empty()) {
        return true;
    }
    std::string error;
    bool written = false;
    // With a window, the picture comes from it; a headless run creates an offscreen renderer just
    // for this. If that cannot be created, written stays false and the error is logged below.
    if (window_) {
        written = window_->Screenshot(options_.screenshot, error);
    } else if (auto offscreen =
                   platform::render::OffscreenRenderer::Create(options_.width, options_.height, error)) {
        written = platform::render::WritePng(offscreen->Draw(), options_.screenshot, error);
    }
    if (!written) {
        platform::log::Error("No screenshot: {}", error);
        return false;
    }
    platform::log::Info(
        "Screenshot written to {} ({:.0f} ms after start)", options_.screenshot.string(),
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - options_.startTime)
            .count());
    return true;
}

void GameApp::Shutdown() {
    // Does nothing on a second call, as when the destructor follows an explicit call, or when Boot
    // failed before making the runtime.
    if (shutDown_ || !runtime_) {
        return;
    }
    shutDown_ = true;
    // The runtime shuts down while the window still exists, and the window goes before the runtime
    // it was attached to. The log closes last so that it still takes the final message.
    runtime_->Shutdown();
    window_.reset();
    runtime_.reset();
    platform::log::Info("Longshot stopped");
    platform::log::CloseFile();
}

}  // namespace longshot
