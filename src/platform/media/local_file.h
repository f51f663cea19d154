#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::media {

// The file that `path` names when it is a plain local path (no "scheme:" in front) whose real
// location, links and ".." resolved, lies inside `folder`; else none.
std::optional<std::filesystem::path> LocalFileInside(std::string_view path,
                                                     const std::filesystem::path& folder);

}  // namespace platform::media
