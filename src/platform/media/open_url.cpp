/*
 * Hands a URL to SDL, or in a headless run appends it to a run-local list that OpenedUrls returns.
 */
#include "platform/media/open_url.h"

#include <SDL.h>

#include "platform/frame/run_local.h"
#include "platform/log/log.h"

namespace platform::media {
namespace {
struct OpenedUrlRecord : RunLocal<OpenedUrlRecord> {
    std::vector<std::string> urls;
};
}  // namespace

void OpenUrl(const std::string& url) {
    if (Runtime::Get().headless()) {
        log::Info("Open URL (headless, not opened): {}", url);
        OpenedUrlRecord::Get().urls.push_back(url);
        return;
    }
    // Zero means only that the request was handed over, not that a page was shown.
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::Error("The URL {} could not be opened: {}", url, SDL_GetError());
    }
}

const std::vector<std::string>& OpenedUrls() {
    return OpenedUrlRecord::Get().urls;
}

}  // namespace platform::media
