/*
 * Connects the stored settings with the parts of the game they control. Apply runs at start-up and
 * pushes the values out to the sound, frame rate, display mode and language, while Save only
 * writes the file, so a change needs both to be heard or seen now and kept for later.
 */
#include "core/SettingsManager.h"

#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/SoundManager.h"
#include "platform/render/display_mode.h"
#include "platform/storage/user_dirs.h"
#include "ui/InterfaceLanguage.h"

namespace longshot {

void SettingsManager::Open(std::function<void()> onClosed) {
    if (!screen) {
        platform::log::Error("SettingsManager has no settings screen to open");
        // The callback still runs, so a caller waiting for the screen to close is not left
        // waiting.
        if (onClosed) {
            onClosed();
        }
        return;
    }
    platform::Ref<SettingsManager> self(this);
    screen->Show([self, onClosed = std::move(onClosed)] {
        // The settings are saved before the caller goes on; the callback runs even if this manager
        // is gone by then.
        if (self) {
            self->Save();
        }
        if (onClosed) {
            onClosed();
        }
    });
}

bool SettingsManager::IsOpen() const {
    return screen && screen->shown();
}

void SettingsManager::Apply() {
    const Settings& s = CurrentSettings();
    // Asked first because instance() could create a SoundManager just to set its volumes. The
    // mixer takes shares, so 80 per cent is passed as 0.8.
    if (SoundManager::IsInstance()) {
        SoundManager::instance()->SetVolumes(s.masterVolume / 100.0f, s.effectsVolume / 100.0f,
                                             s.ambienceVolume / 100.0f, s.interfaceVolume / 100.0f);
    }
    platform::Runtime::Get().time().targetFrameRate = s.frameRateCap;
    platform::render::WantedDisplayMode() = {.fullscreen = s.fullscreen, .verticalSync = s.verticalSync};
    SetInterfaceLanguage(s.language);
}

void SettingsManager::Save() {
    const std::filesystem::path file = platform::CurrentUserDirs().settingsFile();
    std::string error;
    if (SaveSettingsFile(file, CurrentSettings(), error)) {
        platform::log::Info("Settings saved to {}", file.string());
    } else {
        platform::log::Error("The settings cannot be saved: {}", error);
    }
}

void SettingsManager::OnStarted() {
    Apply();
}

}  // namespace longshot
