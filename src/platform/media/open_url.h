#pragma once

#include <string>
#include <vector>

namespace platform::media {

// Opens `url` in the system's browser or store app. A headless run has no one to show it to: it
// logs the URL and records it instead (OpenedUrls()).
void OpenUrl(const std::string& url);

// The URLs a headless run was asked to open, in order; the run's.
const std::vector<std::string>& OpenedUrls();

}  // namespace platform::media
