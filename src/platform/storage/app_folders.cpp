/*
 * Keeps the run's platform kind and installed data folder in one run-local record, and derives the
 * other folders from the current user directories at each call. The kind decides the form in which
 * DataFolder hands out the same stored path: plain or as a URL.
 */
#include "platform/storage/app_folders.h"

#include <spdlog/fmt/fmt.h>

#include "platform/frame/run_local.h"
#include "platform/storage/user_dirs.h"

namespace platform::storage {
namespace {

// Where the running game reads its installed files, and as what kind of platform.
struct InstallFolders : RunLocal<InstallFolders> {
    PlatformKind kind = PlatformKind::Desktop;
    std::filesystem::path dataFolder = std::filesystem::current_path();
};

// The slash is kept as well, so the path's separators survive in the URL.
bool KeptInUrl(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == '/';
}

}  // namespace

void SetPlatformKind(PlatformKind kind) {
    InstallFolders::Get().kind = kind;
}

PlatformKind CurrentPlatformKind() {
    return InstallFolders::Get().kind;
}

void SetDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    std::filesystem::path& dataFolder = InstallFolders::Get().dataFolder;
    // If the path cannot be made absolute, it is stored as given, only normalised.
    dataFolder = (ec ? folder : absolute).lexically_normal();
    // Keep "<folder>/" + name free of a doubled separator.
    if (dataFolder.has_parent_path() && !dataFolder.has_filename()) {
        // A trailing slash leaves an empty file name: "/opt/data/" becomes "/opt/data", while the
        // root "/" is its own parent and stays as it is.
        dataFolder = dataFolder.parent_path();
    }
}

std::string DataFolder() {
    const InstallFolders& folders = InstallFolders::Get();
    return folders.kind == PlatformKind::Android ? FileUrl(folders.dataFolder) : folders.dataFolder.string();
}

std::filesystem::path PersistentDataFolder() {
    return CurrentUserDirs().data / "files";
}

std::filesystem::path DocumentsFolder() {
    return CurrentUserDirs().cache;
}

std::string FileUrl(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::string url = "file://";
    // Works byte by byte and unsigned, so each escape has exactly two hex digits: a space gives
    // %20, and a UTF-8 "é" gives %C3%A9.
    for (const unsigned char c : (ec ? path : absolute).string()) {
        if (KeptInUrl(c)) {
            url += static_cast<char>(c);
        } else {
            url += fmt::format("%{:02X}", c);
        }
    }
    return url;
}

}  // namespace platform::storage
