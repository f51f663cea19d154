// A frame of the game's lobby with a video banner playing (a 160 x 48 mp4 at 25 frames a second,
// decoded on the main thread) beside the same frame with no banner, headless (window:0) and drawn in
// a window (window:1, which needs a display: run it under xvfb-run). The video fixture is made with
// the ffmpeg command; without it the video case is skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "app/game_app.h"
#include "core/GameManager.h"
#include "monetisation/NRBannerAds.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/video_player.h"
#include "platform/net/reachability.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/temp_folder.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

// The game booted headless on a user folder whose banner cache holds `list` (and `video`, when
// named, made with the ffmpeg command), read in this period, and stepped to its lobby.
struct LobbyWithBanner {
    TempFolder user;
    std::unique_ptr<longshot::GameApp> app;
    bool ready = true;

    LobbyWithBanner(const std::string& list, const std::string& video, bool window) {
        WriteFile(user / "cache" / "ingamebanner.txt", list);
        if (!video.empty() && !testing_support::MakeVideo(user / "cache" / video)) {
            ready = false;
            return;
        }
        using namespace std::chrono;
        const auto days =
            duration_cast<hours>(system_clock::now() - sys_days{year{2019} / January / 1}).count() / 24;
        platform::storage::PreferenceStore::Open(user / "prefs.sqlite3")
            ->SetInt("ingamebannerTime", static_cast<int>(days));
        longshot::AppOptions options;
        options.headless = !window;
        options.userDir = user.path();
        app = std::make_unique<longshot::GameApp>(options);
        app->Boot();
        for (int frame = 0; frame < 600 && !(longshot::GameManager::instance()->CurrentStage() &&
                                             longshot::GameManager::instance()->currentGameStep ==
                                                 longshot::GameStep::Lobby);
             ++frame) {
            app->StepFrame();
        }
        app->StepFrame();
    }
};

void RunLobbyFrames(benchmark::State& state, LobbyWithBanner& lobby, bool expectVideo) {
    auto* player =
        longshot::NRBannerAds::instance()->videoPlayer->GetComponent<platform::media::VideoPlayer>();
    if (expectVideo != player->isPlaying()) {
        state.SkipWithError(expectVideo ? "the video banner does not play" : "a video plays");
        return;
    }
    const uint64_t shownBefore = player->framesShown();
    for (auto _ : state) {
        lobby.app->StepFrame();
    }
    state.counters["videoFramesShown"] = static_cast<double>(player->framesShown() - shownBefore);
}

bool NoDisplayFor(benchmark::State& state) {
    if (state.range(0) != 0 && std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display for the window case (run under xvfb-run)");
        return true;
    }
    return false;
}

void BM_LobbyFrameWithoutBanner(benchmark::State& state) {
    if (NoDisplayFor(state)) {
        return;
    }
    platform::net::OverrideReachable(true);
    LobbyWithBanner lobby("1\n", {}, state.range(0) != 0);
    RunLobbyFrames(state, lobby, false);
}
BENCHMARK(BM_LobbyFrameWithoutBanner)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrameWithVideoBanner(benchmark::State& state) {
    if (!testing_support::HasFfmpegCommand()) {
        state.SkipWithError("the ffmpeg command is not installed (Debian package ffmpeg)");
        return;
    }
    if (NoDisplayFor(state)) {
        return;
    }
    platform::net::OverrideReachable(true);
    LobbyWithBanner lobby("1\n2\nhttp://127.0.0.1:1/files/promo.mp4\napp.video\n", "promo.mp4",
                          state.range(0) != 0);
    if (!lobby.ready) {
        state.SkipWithError("the video fixture could not be made");
        return;
    }
    RunLobbyFrames(state, lobby, true);
}
BENCHMARK(BM_LobbyFrameWithVideoBanner)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
