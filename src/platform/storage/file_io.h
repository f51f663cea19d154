#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and writes. Bytes travel in std::string.
namespace platform::storage {

// All bytes of `file`, or none with `error` set (missing, a folder, unreadable).
std::optional<std::string> ReadAllBytes(const std::filesystem::path& file, std::string& error);

// Replaces `file` with `bytes` as one step: a reader, a crash or a power cut sees either the old
// file or the new one, never a part. Creates the folder. False with `error` set on failure, and
// then the old file is untouched.
bool WriteAllBytes(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// A free name beside `file` for moving a damaged copy aside, never one already taken:
// settings.json.damaged-20240501-101500, then settings.json.damaged-20240501-101500-2 and on.
std::filesystem::path DamagedAsideName(const std::filesystem::path& file);

}  // namespace platform::storage
