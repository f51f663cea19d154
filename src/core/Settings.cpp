/*
 * Converts the player's settings to and from JSON and holds the run's current copy. Reading starts
 * from a default Settings and lets a Reader overwrite one field per key, so whatever is absent or
 * unusable simply keeps its default. Faults are collected as text and never stop the reading; the
 * caller decides what to do with them.
 */
#include "core/Settings.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cstdlib>

#include "platform/frame/run_local.h"

namespace longshot {
namespace {

constexpr const char* kSystemLanguage = "system";

struct RunSettings : platform::RunLocal<RunSettings> {
    Settings settings;
};

// Reads one entry of `json` into `value` when it is there, noting what is wrong with it.
class Reader {
  public:
    // Both arguments are kept by reference, so the JSON and the problem list must outlive the
    // Reader.
    Reader(const nlohmann::json& json, std::vector<std::string>& problems)
        : json_(json), problems_(problems) {}

    void Flag(const char* key, bool& value) {
        if (const nlohmann::json* entry = Find(key)) {
            if (entry->is_boolean()) {
                value = entry->get<bool>();
            } else {
                Problem(key, "expected true or false");
            }
        }
    }

    template <class Number>
    void Range(const char* key, Number& value, Number low, Number high) {
        const nlohmann::json* entry = Find(key);
        if (entry == nullptr) {
            return;
        }
        // A key that is present but null counts as a wrong type here, not as a missing key.
        if (!entry->is_number()) {
            Problem(key, fmt::format("expected a number from {} to {}", low, high));
            return;
        }
        const double read = entry->get<double>();
        // Clamping is done in double before the cast, so a huge number such as 1e300 never reaches
        // the conversion to int. A fraction inside the range is no problem, but an int field drops
        // it: 79.6 becomes 79.
        const double clamped = std::clamp(read, static_cast<double>(low), static_cast<double>(high));
        if (clamped != read) {
            Problem(key, fmt::format("{} is outside {} to {}", read, low, high));
        }
        value = static_cast<Number>(clamped);
    }

    // A frame-rate cap: the nearest of the choices to the number read.
    void Cap(const char* key, int& value) {
        // Starts from the current value, so a missing key or a wrong type leaves a valid cap and
        // adds no second problem below.
        int read = value;
        Range(key, read, 0, 1000);
        // On a tie the first choice wins: 45 is 15 away from both 30 and 60 and becomes 30. A
        // value of 2000 is clamped to 1000, then becomes 144, and both steps are listed as
        // problems.
        const int nearest = *std::ranges::min_element(Settings::kFrameRateCaps, {},
                                                      [read](int cap) { return std::abs(cap - read); });
        if (nearest != read) {
            Problem(key, fmt::format("{} is not one of off (0), 30, 60, 120, 144", read));
        }
        value = nearest;
    }

    void Language(const char* key, std::optional<LanguageType>& value) {
        const nlohmann::json* entry = Find(key);
        if (entry == nullptr) {
            return;
        }
        const std::string tag = entry->is_string() ? entry->get<std::string>() : std::string();
        if (tag == kSystemLanguage) {
            value = std::nullopt;
        } else if (std::optional<LanguageType> language = LanguageOfTag(tag)) {
            value = language;
        } else {
            Problem(key, "expected \"system\" or a language tag such as \"en\"");
        }
    }

  private:
    const nlohmann::json* Find(const char* key) const {
        const auto found = json_.find(key);
        return found == json_.end() ? nullptr : &*found;
    }
    void Problem(const char* key, const std::string& what) {
        problems_.push_back(fmt::format("{}: {}", key, what));
    }

    const nlohmann::json& json_;
    std::vector<std::string>& problems_;
};

}  // namespace

// The keys must match those in SettingsFromJson. One renamed on a single side would read back as
// its default without any problem listed.
nlohmann::json ToJson(const Settings& s) {
    return {
        {"crosshairSensitivity", s.crosshairSensitivity},
        {"scopeSensitivity", s.scopeSensitivity},
        {"scopeFollowsFieldOfView", s.scopeFollowsFieldOfView},
        {"invertVerticalAim", s.invertVerticalAim},
        {"masterVolume", s.masterVolume},
        {"effectsVolume", s.effectsVolume},
        {"ambienceVolume", s.ambienceVolume},
        {"interfaceVolume", s.interfaceVolume},
        {"fullscreen", s.fullscreen},
        {"frameRateCap", s.frameRateCap},
        {"verticalSync", s.verticalSync},
        {"language", s.language ? LanguageTag(*s.language) : kSystemLanguage},
    };
}

Settings SettingsFromJson(const nlohmann::json& json, std::vector<std::string>& problems) {
    Settings s;
    // Looking up a key in an array or a number just finds nothing, so without this check such a
    // file would pass as all defaults with no problem.
    if (!json.is_object()) {
        problems.push_back("expected an object of settings");
        return s;
    }
    Reader read(json, problems);
    read.Range("crosshairSensitivity", s.crosshairSensitivity, Settings::kMinSensitivity,
               Settings::kMaxSensitivity);
    read.Range("scopeSensitivity", s.scopeSensitivity, Settings::kMinSensitivity, Settings::kMaxSensitivity);
    read.Flag("scopeFollowsFieldOfView", s.scopeFollowsFieldOfView);
    read.Flag("invertVerticalAim", s.invertVerticalAim);
    read.Range("masterVolume", s.masterVolume, 0, 100);
    read.Range("effectsVolume", s.effectsVolume, 0, 100);
    read.Range("ambienceVolume", s.ambienceVolume, 0, 100);
    read.Range("interfaceVolume", s.interfaceVolume, 0, 100);
    read.Flag("fullscreen", s.fullscreen);
    read.Cap("frameRateCap", s.frameRateCap);
    read.Flag("verticalSync", s.verticalSync);
    read.Language("language", s.language);
    return s;
}

// Callers change the settings in place through this reference; saving them and putting them into
// effect are separate steps.
Settings& CurrentSettings() {
    return RunSettings::Get().settings;
}

}  // namespace longshot
