// Whole frames of stage 1 with 40 people, headless (no drawing): the game's own frame as it runs
// while the people stroll, idle and pass their time. Run it on one core:
//   taskset -c 0 build/release/bench/bench_people
// Beside the frame, per frame: navigation, animation, physics and the hooks (µs), with the time the
// navigation and physics libraries spent inside their own calls (`*_library_us`).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_app.h"
#include "core/GameManager.h"
#include "platform/nav/nav_world.h"
#include "platform/net/reachability.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/template.h"
#include "stage/StageController.h"

namespace {

constexpr int kPeople = 40;

void BM_StageFrameWith40People(benchmark::State& state) {
    platform::net::OverrideReachable(true);
    const auto dir =
        std::filesystem::temp_directory_path() / ("longshot-bench-people-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    longshot::AppOptions options;
    options.headless = true;
    options.userDir = dir;
    longshot::GameApp app(options);
    if (!app.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    longshot::GameManager* gm = longshot::GameManager::instance();
    for (int frame = 0; frame < 600 && gm->CurrentStage() == nullptr; ++frame) {
        app.StepFrame();
    }
    longshot::StageController* stage = gm->CurrentStage();
    if (stage == nullptr) {
        state.SkipWithError("no stage");
        return;
    }
    // More people like the stage's own, each at a random place of the walk areas, all walkers.
    while (static_cast<int>(stage->npcControllers.size()) < kPeople) {
        platform::SceneObject* person = platform::Instantiate("Prefabs/NPC/Person", &stage->sceneObject());
        person->transform().SetPosition(stage->GetRandomDestination());
        auto* npc = person->GetComponent<longshot::NPCController>();
        npc->npcStates = {longshot::NPCState::Walk, longshot::NPCState::Smoking};
        npc->Initialize();
        stage->npcControllers.emplace_back(npc);
    }
    for (int frame = 0; frame < 300; ++frame) {  // the street settles into its rhythm
        app.StepFrame();
    }
    const platform::FrameTimes before = app.runtime().frameTimes();
    const double navLibrary = platform::NavWorld::Get().librarySeconds();
    const double physicsLibrary = platform::PhysicsWorld::Get().librarySeconds();
    for (auto _ : state) {
        app.StepFrame();
    }
    const platform::FrameTimes& after = app.runtime().frameTimes();
    const double frames = static_cast<double>(state.iterations());
    const auto perFrame = [&](double seconds) { return seconds / frames * 1e6; };
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["navigation_us"] = perFrame(after.navigation - before.navigation);
    state.counters["navigation_library_us"] =
        perFrame(platform::NavWorld::Get().librarySeconds() - navLibrary);
    state.counters["animation_us"] = perFrame(after.animation - before.animation);
    state.counters["physics_us"] = perFrame(after.physics - before.physics);
    state.counters["physics_library_us"] =
        perFrame(platform::PhysicsWorld::Get().librarySeconds() - physicsLibrary);
    state.counters["hooks_us"] = perFrame(after.hooks - before.hooks);
    app.Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StageFrameWith40People)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
