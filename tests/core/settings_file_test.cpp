/*
 * Checks how settings are saved to and loaded from a JSON file, above all when that file is
 * missing, incomplete or damaged. Loading gives usable settings in each of these cases: a bad
 * value costs only its own key, and a damaged file is copied aside under a name of its own while a
 * readable one takes its place. The tests write raw text, load it, then look both at the settings
 * and at the copies left beside the file.
 */
#include <gtest/gtest.h>

#include "core/SettingsFile.h"
#include "platform/storage/file_io.h"
#include "platform/storage/temp_folder.h"

namespace longshot {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

// The files beside `file` that keep a damaged copy.
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> found;
    // The iterator throws when the folder does not exist, so this is called only after something
    // has been written there.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".damaged-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A file that cannot be read gives the same empty text as an empty one, so callers first make sure
// that the file exists.
std::string Read(const std::filesystem::path& file) {
    std::string error;
    return platform::storage::ReadAllBytes(file, error).value_or("");
}

TEST(SettingsFileTest, SettingsRoundTripThroughTheFile) {
    TempFolder folder;
    // The test does not create the subfolder itself, so the save has to cope with its absence.
    const std::filesystem::path file = folder / "longshot/settings.json";
    EXPECT_EQ(LoadSettingsFile(file), Settings{}) << "no file yet: the defaults";

    Settings changed;
    // The sensitivity 0.25 and the volumes 0 and 100 are limits to which the damaged-file test
    // expects values to be clamped. Here they must come back unchanged.
    changed.crosshairSensitivity = 0.25f;
    changed.scopeSensitivity = 3.5f;
    changed.scopeFollowsFieldOfView = true;
    changed.invertVerticalAim = true;
    changed.masterVolume = 0;
    changed.effectsVolume = 37;
    changed.ambienceVolume = 100;
    changed.interfaceVolume = 5;
    changed.fullscreen = true;
    changed.frameRateCap = 144;
    changed.verticalSync = false;
    changed.language = LanguageType::AR_XA;
    std::string error;
    ASSERT_TRUE(SaveSettingsFile(file, changed, error)) << error;
    EXPECT_EQ(LoadSettingsFile(file), changed);
    EXPECT_TRUE(KeptAside(file).empty());

    for (const LanguageType language : kEveryLanguage) {
        changed.language = language;
        ASSERT_TRUE(SaveSettingsFile(file, changed, error)) << error;
        EXPECT_EQ(LoadSettingsFile(file).language, language) << LanguageTag(language);
    }
}

TEST(SettingsFileTest, MissingKeysTakeTheirDefaultsAndUnknownOnesArePassedOver) {
    TempFolder folder;
    const std::filesystem::path file = folder / "settings.json";
    WriteFile(file, R"({"masterVolume": 40, "language": "system", "futureSetting": [1, 2]})");
    Settings expected;
    expected.masterVolume = 40;
    EXPECT_EQ(LoadSettingsFile(file), expected);
    EXPECT_TRUE(KeptAside(file).empty()) << "nothing was wrong with it";
}

TEST(SettingsFileTest, ADamagedFileIsKeptAsideAndWhatCannotBeReadTakesItsDefault) {
    struct Case {
        const char* name;
        const char* json;
        Settings expected;
    };
    const auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    // Text that does not parse loses everything: the first case lacks its closing brace, so even
    // its volume of 40 is dropped. In a readable object the good keys survive, and numbers out of
    // range move to the nearest limit: 250 becomes 100, -3 becomes 0 and 1e9 becomes 4.
    const Case cases[] = {
        {"not JSON", "{\"masterVolume\": 40", {}},
        {"empty", "", {}},
        {"not an object", "[1, 2, 3]", {}},
        {"a flag of the wrong type", R"({"fullscreen": "yes", "masterVolume": 40})",
         with([](Settings& s) { s.masterVolume = 40; })},
        {"a number of the wrong type", R"({"masterVolume": "loud", "invertVerticalAim": true})",
         with([](Settings& s) { s.invertVerticalAim = true; })},
        {"volumes out of range", R"({"masterVolume": 250, "effectsVolume": -3})",
         with([](Settings& s) { s.masterVolume = 100, s.effectsVolume = 0; })},
        {"sensitivities out of range", R"({"crosshairSensitivity": 0, "scopeSensitivity": 1e9})",
         with([](Settings& s) { s.crosshairSensitivity = 0.25f, s.scopeSensitivity = 4; })},
        {"a cap that is not a choice", R"({"frameRateCap": 75})",
         with([](Settings& s) { s.frameRateCap = 60; })},
        {"an unknown language", R"({"language": "tlh"})", {}},
        {"a language of the wrong type", R"({"language": 3})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that the count of copies starts from zero.
        TempFolder folder;
        const std::filesystem::path file = folder / "settings.json";
        WriteFile(file, c.json);
        EXPECT_EQ(LoadSettingsFile(file), c.expected);
        const std::vector<std::filesystem::path> aside = KeptAside(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Read(aside[0]), c.json) << "the damaged file is kept as it was";
        EXPECT_EQ(LoadSettingsFile(file), c.expected) << "the file in its place reads without a problem";
        EXPECT_EQ(KeptAside(file).size(), 1u);
    }
}

TEST(SettingsFileTest, AFileKeptAsideNeverReplacesAnEarlierOne) {
    TempFolder folder;
    const std::filesystem::path file = folder / "settings.json";
    for (int round = 1; round <= 3; ++round) {  // within one second, so the stamps are alike
        // Each round writes a different text, so a copy that was overwritten would be missing from
        // the list below.
        WriteFile(file, "damaged " + std::to_string(round));
        LoadSettingsFile(file);
    }
    std::vector<std::string> kept;
    for (const auto& aside : KeptAside(file)) {
        kept.push_back(Read(aside));
    }
    // Directory entries come in no particular order.
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"damaged 1", "damaged 2", "damaged 3"}));
}

}  // namespace
}  // namespace longshot
