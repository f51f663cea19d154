/*
 * Works out the per-user folders from the environment or from a single root, and keeps the set in
 * use in a run-local holder that starts from the environment until it is replaced.
 */
#include "platform/storage/user_dirs.h"

#include <cstdlib>

#include "platform/frame/run_local.h"

namespace platform {
namespace {

std::filesystem::path XdgDir(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    // An unset, empty or relative value is ignored. With HOME=/home/a the cache then becomes
    // /home/a/.cache/longshot.
    if (value != nullptr && value[0] == '/') {
        return std::filesystem::path(value) / "longshot";
    }
    const char* home = std::getenv("HOME");
    // Without a home the folders are relative to the working directory.
    const std::filesystem::path base = home != nullptr && home[0] != '\0' ? home : ".";
    return base / fallbackUnderHome / "longshot";
}

struct RunUserDirs : RunLocal<RunUserDirs> {
    UserDirs dirs = UserDirs::FromEnvironment();
};

}  // namespace

UserDirs UserDirs::FromEnvironment() {
    return {XdgDir("XDG_DATA_HOME", ".local/share"), XdgDir("XDG_CACHE_HOME", ".cache"),
            XdgDir("XDG_STATE_HOME", ".local/state"), XdgDir("XDG_CONFIG_HOME", ".config")};
}

UserDirs UserDirs::Under(const std::filesystem::path& root) {
    return {root, root / "cache", root, root};
}

const UserDirs& CurrentUserDirs() {
    return RunUserDirs::Get().dirs;
}

void SetCurrentUserDirs(UserDirs dirs) {
    RunUserDirs::Get().dirs = std::move(dirs);
}

}  // namespace platform
