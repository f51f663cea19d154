#include "platform/storage/app_folders.h"

#include <spdlog/fmt/fmt.h>

#include "platform/storage/user_dirs.h"

namespace platform::storage {
namespace {

PlatformKind kind = PlatformKind::Desktop;

std::filesystem::path& dataFolder() {
    static std::filesystem::path folder = std::filesystem::current_path();
    return folder;
}

bool KeptInUrl(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == '/';
}

}  // namespace

void SetPlatformKind(PlatformKind newKind) {
    kind = newKind;
}

PlatformKind CurrentPlatformKind() {
    return kind;
}

void SetDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    dataFolder() = (ec ? folder : absolute).lexically_normal();
    // Keep "<folder>/" + name free of a doubled separator.
    if (dataFolder().has_parent_path() && !dataFolder().has_filename()) {
        dataFolder() = dataFolder().parent_path();
    }
}

std::string DataFolder() {
    return kind == PlatformKind::Android ? FileUrl(dataFolder()) : dataFolder().string();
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
