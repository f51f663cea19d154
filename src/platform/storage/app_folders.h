#pragma once

#include <filesystem>
#include <string>

// The folders the game reads and writes, and the kind of platform it runs as: the running game's,
// which its boot sets.
namespace platform::storage {

// Desktop reads the data folder as plain files. Android keeps it inside the app package, so it is
// a URL there and files in it are read by web request; tests select it to exercise that path.
enum class PlatformKind { Desktop, Android };

void SetPlatformKind(PlatformKind kind);
PlatformKind CurrentPlatformKind();

// The installed, read-only data folder (tables), set at boot from the command line; until then the
// working folder.
void SetDataFolder(const std::filesystem::path& folder);
// Desktop: the folder's absolute path. Android: a file:// URL of it.
std::string DataFolder();
// Where the game keeps files of its own: files/ in the user's data folder.
std::filesystem::path PersistentDataFolder();
// Downloads that can always be fetched again: the user's cache folder.
std::filesystem::path DocumentsFolder();

// A file:// URL naming `path` (made absolute), with unsafe characters percent-encoded.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace platform::storage
