#pragma once

#include <functional>

#include "core/ServiceSingleton.h"
#include "ui/SettingsScreen.h"

namespace longshot {

// The player's settings in the running game: puts them into effect as the game starts and after
// every change, and opens the settings screen for the lobby and the pause menu. The settings
// themselves are read from the settings file at boot, before the window opens (CurrentSettings).
class SettingsManager : public ServiceSingleton<SettingsManager> {
  public:
    platform::Ref<SettingsScreen> screen;

    static void Fields(platform::FieldTable<SettingsManager>& t) {
        t.Add("screen", &SettingsManager::screen);
    }

    // Opens the settings screen over whatever shows; when the player closes it the settings are
    // saved and `onClosed` (if any) is called.
    void Open(std::function<void()> onClosed);
    bool IsOpen() const;
    // Puts the current settings into effect: the sound's volumes, the frame-rate cap, the display
    // mode and the interface's language. The aim reads its multipliers as it turns.
    void Apply();
    // Writes the current settings to the settings file (a failure is logged).
    void Save();

  protected:
    void OnStarted() override;
};

}  // namespace longshot
