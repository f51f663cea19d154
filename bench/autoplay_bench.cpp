// The marksman clearing all ten stages headless, from a fresh save: boot, every briefing, every
// shot and bullet camera, every result screen. Run it on one core (taskset -c 0).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_app.h"
#include "platform/net/reachability.h"

namespace {

void BM_AutoplayClearsTenStages(benchmark::State& state) {
    platform::net::OverrideReachable(true);
    const auto dir =
        std::filesystem::temp_directory_path() / ("longshot-bench-autoplay-" + std::to_string(::getpid()));
    int cleared = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        longshot::AppOptions options;
        options.headless = true;
        options.userDir = dir;
        options.autoplay = longshot::AutoplayOptions{
            .mode = longshot::AutoplayMode::Clear, .stages = 10, .report = {}, .seed = 1};
        longshot::GameApp app(options);
        app.Boot();
        app.RunHeadless();
        cleared = 0;
        for (const longshot::StageRecord& record : app.marksman()->records()) {
            cleared += record.cleared ? 1 : 0;
        }
    }
    state.counters["stages_cleared"] = cleared;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayClearsTenStages)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
