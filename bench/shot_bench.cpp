// One flight step of a bullet down stage 1's street among its people, timed alone (a frame of the
// game runs between shots), beside the time the physics library spent in the step's all-hits ray cast
// (`library_us`): the step's own work is the rest. Run it on one core:
//   taskset -c 0 build/release/bench/bench_shot
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "app/game_app.h"
#include "core/GameManager.h"
#include "platform/net/reachability.h"
#include "platform/physics/physics_world.h"
#include "shooting/BulletManager.h"
#include "stage/StageController.h"

namespace {

void BM_BulletFlightStep(benchmark::State& state) {
    platform::net::OverrideReachable(true);
    longshot::AppOptions options;
    options.headless = true;
    options.userDir =
        std::filesystem::temp_directory_path() / ("longshot-bench-shot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(options.userDir);
    longshot::GameApp app(options);
    if (!app.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    for (int frame = 0; frame < 600 && longshot::GameManager::instance()->CurrentStage() == nullptr;
         ++frame) {
        app.StepFrame();
    }
    longshot::BulletManager& pool = *longshot::BulletManager::instance();
    // Down the middle of the street above the people's heads, from the near end to the far one.
    const platform::Vec3 from{-45, 2.3f, 0};
    const platform::Vec3 along{1, 0, 0};
    const auto launch = [&] {
        longshot::Bullet* made = pool.GenerateBullet();
        made->Initialize(from, along);
        return made;
    };
    constexpr int kSteps = 8;  // the street's length in 10 m steps
    platform::PhysicsWorld& physics = platform::PhysicsWorld::Get();
    double library = 0;
    for (auto _ : state) {
        longshot::Bullet* bullet = launch();
        const double before = physics.librarySeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step) {
            bullet->FlyStep(1.0f / 60.0f);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        library += physics.librarySeconds() - before;
        pool.ReturnBullet(bullet);
        app.StepFrame();  // the street goes on between shots, as in play
    }
    // Per step: the whole step, and the library's ray cast inside it.
    const double steps = static_cast<double>(state.iterations()) * kSteps;
    state.counters["step_us"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["library_us"] = library / steps * 1e6;
    app.Shutdown();
    std::filesystem::remove_all(options.userDir);
}
BENCHMARK(BM_BulletFlightStep)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20000);

}  // namespace
