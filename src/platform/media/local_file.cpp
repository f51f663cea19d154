/*
 * Decides whether a path names something below a given folder, by resolving both and comparing
 * them part by part. Text that starts like a URL is refused before the file system is touched.
 */
#include "platform/media/local_file.h"

#include <algorithm>
#include <cctype>

namespace platform::media {
namespace {

// "file:...", "http://...", "concat:...": a scheme is letters, digits, "+", "-", "." before a ":".
bool HasScheme(std::string_view text) {
    const size_t colon = text.find(':');
    // A colon counts only after scheme characters, so "a/b:c" still passes as a plain path.
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace

std::optional<std::filesystem::path> LocalFileInside(std::string_view path,
                                                     const std::filesystem::path& folder) {
    if (path.empty() || HasScheme(path)) {
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
    if (ec) {
        return std::nullopt;
    }
    std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) {
        return std::nullopt;
    }
    if (!root.has_filename() && root.has_parent_path()) {
        root = root.parent_path();  // "/a/b/" compares as "/a/b"
    }
    // Whole parts are compared, so "/a/bc/x" is not inside "/a/b". The folder itself is refused
    // too, since no part of the file is left after the root.
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end() || fileAt == file.end()) {
        return std::nullopt;
    }
    return file;
}

}  // namespace platform::media
