// Start-up to the lobby of stage 1, headless: boot, the start-up loading, the 0.5 s and 0.02 s waits
// of the flow (simulated, not slept), and the stage build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_app.h"
#include "core/GameManager.h"
#include "platform/net/reachability.h"

namespace {

void BM_StartupToLobby(benchmark::State& state) {
    platform::net::OverrideReachable(true);
    const auto dir =
        std::filesystem::temp_directory_path() / ("longshot-bench-startup-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        longshot::AppOptions options;
        options.headless = true;
        options.userDir = dir;
        longshot::GameApp app(options);
        app.Boot();
        int frames = 0;
        while (longshot::GameManager::instance()->CurrentStage() == nullptr && frames++ < 600) {
            app.StepFrame();
        }
        benchmark::DoNotOptimize(frames);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToLobby)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
