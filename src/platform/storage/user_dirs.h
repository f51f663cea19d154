#pragma once

#include <filesystem>

// Where the game keeps per-user files: the XDG base directories, or all under one folder.
namespace platform {

struct UserDirs {
    std::filesystem::path data;    // preference store, event log, persistent data folder
    std::filesystem::path cache;   // documents folder: downloads that can be fetched again
    std::filesystem::path state;   // log file
    std::filesystem::path config;  // the player's settings

    // $XDG_DATA_HOME/longshot, $XDG_CACHE_HOME/longshot, $XDG_STATE_HOME/longshot and
    // $XDG_CONFIG_HOME/longshot (with the usual fallbacks).
    static UserDirs FromEnvironment();
    // Everything under `root`, the cache in root/cache.
    static UserDirs Under(const std::filesystem::path& root);

    std::filesystem::path logFile() const { return state / "longshot.log"; }
    std::filesystem::path settingsFile() const { return config / "settings.json"; }
};

// The folders of the running game: the run's, the environment's until its boot sets them.
const UserDirs& CurrentUserDirs();
void SetCurrentUserDirs(UserDirs dirs);

}  // namespace platform
