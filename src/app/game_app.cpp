#include "app/game_app.h"

#include "build_settings.h"
#include "platform/frame/random.h"
#include "platform/log/log.h"
#include "platform/scene/template.h"
#include "platform/storage/user_dirs.h"

namespace longshot {

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {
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
    platform::SetCurrentUserDirs(options_.userDir.empty() ? platform::UserDirs::FromEnvironment()
                                                          : platform::UserDirs::Under(options_.userDir));
    platform::log::OpenFile(platform::CurrentUserDirs().logFile());
    platform::log::Info("Longshot {} starting ({}, seed {})", LONGSHOT_VERSION,
                        options_.headless ? "headless" : "window", options_.seed);

    platform::Random::Seed(options_.seed);
    RegisterComponentTypes();
    platform::resources::SetRoot(options_.resourcesDir);
    platform::storage::SetPlatformKind(options_.platformKind);
    platform::storage::SetDataFolder(options_.dataDir);

    runtime_ = std::make_unique<platform::Runtime>();
    runtime_->SetHeadless(options_.headless);
    if (platform::Instantiate("Scenes/Main") == nullptr) {
        platform::log::Error("The main scene could not be loaded from {}", options_.resourcesDir.string());
        return false;
    }
    platform::log::Info("Main scene loaded");
    return true;
}

bool GameApp::Finished() const {
    const platform::Time& time = runtime_->time();
    return runtime_->quitRequested() || (options_.frames && time.frameCount >= *options_.frames) ||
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
    const int code = runtime_->exitCode();
    platform::log::Info("Stopping after {} frames, {:.2f} s of game time", runtime_->time().frameCount,
                        runtime_->time().time);
    return code;
}

void GameApp::Shutdown() {
    if (shutDown_ || !runtime_) {
        return;
    }
    shutDown_ = true;
    runtime_->Shutdown();
    runtime_.reset();
    platform::log::Info("Longshot stopped");
    platform::log::CloseFile();
}

}  // namespace longshot
