#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ui/LanguageType.h"

namespace longshot {

// The player's settings, as the settings file keeps them. Every number is clamped to its range.
struct Settings {
    static constexpr float kMinSensitivity = 0.25f;
    static constexpr float kMaxSensitivity = 4;
    // The frame-rate caps the player can choose; 0 is no cap.
    static constexpr int kFrameRateCaps[] = {0, 30, 60, 120, 144};

    // Multipliers on the stage's own drag sensitivities of the crosshair and the scope views.
    float crosshairSensitivity = 1;
    float scopeSensitivity = 1;
    // The scope's sensitivity follows its field of view against the crosshair view's, so a drag
    // moves the picture by the same share of the screen at every zoom.
    bool scopeFollowsFieldOfView = false;
    bool invertVerticalAim = false;
    // Per cent, 0 to 100.
    int masterVolume = 100;
    int effectsVolume = 100;
    int ambienceVolume = 80;
    int interfaceVolume = 80;
    bool fullscreen = false;
    int frameRateCap = 60;  // one of kFrameRateCaps
    bool verticalSync = true;
    // None: the system's language.
    std::optional<LanguageType> language;

    bool operator==(const Settings&) const = default;
};

nlohmann::json ToJson(const Settings& settings);
// The settings a file's JSON holds. A missing key keeps its default and an unknown one is passed
// over; a value of the wrong type, or out of its range, is a problem (listed in `problems` as
// "<key>: <what is wrong>"): the number is clamped to its range and anything else keeps its
// default.
Settings SettingsFromJson(const nlohmann::json& json, std::vector<std::string>& problems);

// The settings of the running game (the run's): read from the file at boot, changed by the
// settings screen.
Settings& CurrentSettings();

}  // namespace longshot
