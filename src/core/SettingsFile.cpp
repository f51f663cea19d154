/*
 * Loads the settings file at boot and writes it back, so that the game can start whatever state
 * the file is in. Only damaged content is moved aside and rewritten; a file that cannot be read at
 * all is left where it is.
 */
#include "core/SettingsFile.h"

#include <spdlog/fmt/fmt.h>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"

namespace longshot {

Settings LoadSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone is not taken for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return {};
    }
    std::string error;
    const std::optional<std::string> bytes = platform::storage::ReadAllBytes(file, error);
    if (!bytes) {
        platform::log::Error("The settings cannot be read, the defaults are used: {}", error);
        return {};
    }
    std::vector<std::string> problems;
    Settings settings;
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
    if (json.is_discarded()) {
        problems.push_back("it is not JSON");
    } else {
        settings = SettingsFromJson(json, problems);
    }
    if (problems.empty()) {
        return settings;
    }
    std::string what = problems.front();
    for (size_t i = 1; i < problems.size(); ++i) {
        what += "; " + problems[i];
    }
    const std::filesystem::path aside = platform::storage::DamagedAsideName(file);
    // Has to come before the save, which writes to the same path. The call also resets ec, so the
    // message below reports this rename alone.
    std::filesystem::rename(file, aside, ec);
    platform::log::Error(
        "The settings file {} is damaged ({}); {}, and the game goes on with what could be read (numbers "
        "clamped to their range, defaults for the rest)",
        file.string(), what,
        ec ? fmt::format("it cannot be moved aside ({})", ec.message())
           : fmt::format("it is kept as {}", aside.string()));
    if (!SaveSettingsFile(file, settings, error)) {
        platform::log::Error("The settings cannot be saved: {}", error);
    }
    return settings;
}

bool SaveSettingsFile(const std::filesystem::path& file, const Settings& settings, std::string& error) {
    return platform::storage::WriteAllBytes(file, ToJson(settings).dump(2) + "\n", error);
}

}  // namespace longshot
