// The bullet's flight on stage 1's street among its people (the lobby's street, people going about
// their activities), in two parts that a frame of play pays separately:
//  - BM_BulletFlightStep: the eight flight steps of a bullet down the street, above the people's
//    heads, with the frame's poses already brought up to date (as every ray of a frame but the
//    first finds them). Beside it, over the same poses, the physics library's own all-hits ray over
//    the same stretches of the same solids (a copy of the scene's colliders built straight in the
//    library, its tree of solids the library's best from the start): `step_us` and `raw_us` per
//    step, and `ratio`. The path meets nothing, as most steps of a flight do: the library's ray is
//    at its cheapest.
//  - BM_FramePoseSync: what the first ray of a frame pays, whoever casts it: the kinematic bodies
//    and moved colliders brought to the poses the frame draws. `sync_us` per frame, `body_us` per
//    kinematic body, and `bodies`.
// A step costs about a tenth of a microsecond, a few times what the two clock reads that would time
// it alone cost, so steps are timed in blocks: a step block flies kFlights bullets, each launched afresh
// beforehand (untimed), through the same eight stretches; a raw block casts the library's ray over
// those stretches as many times. Each iteration runs a frame of the game (untimed), launches the
// iteration's bullets and brings both worlds to the frame's poses, then times kRounds blocks of each
// kind in turn, the kind that goes first changing from one iteration to the next, so that both
// meet the same poses and, on the whole, the same caches. `step_us` and `raw_us` are the medians of
// the blocks (a shared machine's interruptions, milliseconds long, would swamp means of
// microseconds) over the steps in a block; `ratio` is their quotient, and `ratio_q1` and `ratio_q3`
// the quartiles of the ratios of a step block to its neighbouring raw block. Run it on two cores of
// its own, several times for the spread between runs:
//   taskset -c 0,1 build/release/bench/bench_shot
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "core/GameManager.h"
#include "platform/net/reachability.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "raw_world.h"
#include "shooting/BulletManager.h"
#include "stage/StageController.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The value below which `share` of the values lie; the median at a half: a run that the machine
// interrupted does not move it.
double Quantile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    const auto at =
        values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

double Median(std::vector<double> values) {
    return Quantile(std::move(values), 0.5);
}

// The game booted headless with stage 1 loaded, its people about.
struct Street {
    std::filesystem::path userDir =
        std::filesystem::temp_directory_path() / ("longshot-bench-shot-" + std::to_string(::getpid()));
    std::unique_ptr<longshot::GameApp> app;

    Street() {
        platform::net::OverrideReachable(true);
        longshot::AppOptions options;
        options.headless = true;
        options.userDir = userDir;
        std::filesystem::remove_all(userDir);
        app = std::make_unique<longshot::GameApp>(options);
        if (!app->Boot()) {
            app.reset();
            return;
        }
        for (int frame = 0; frame < 600 && longshot::GameManager::instance()->CurrentStage() == nullptr;
             ++frame) {
            app->StepFrame();
        }
    }
    ~Street() {
        if (app) {
            app->Shutdown();
        }
        std::filesystem::remove_all(userDir);
    }

    // Every collider rays meet by default, and whether it moves with a body.
    void ForEachCollider(const std::function<void(const platform::Collider&, bool moving)>& visit) const {
        platform::Scene& scene = app->runtime().scene();
        for (int i = 0; i < scene.rootCount(); ++i) {
            Visit(*scene.root(i), visit);
        }
    }
    static void Visit(const platform::SceneObject& o,
                      const std::function<void(const platform::Collider&, bool)>& visit) {
        if (!o.activeInHierarchy()) {
            return;
        }
        for (const platform::Collider* c : o.GetComponents<platform::Collider>()) {
            if (c->isActiveAndEnabled() && c->layer() != platform::layers::kIgnoreRaycast) {
                visit(*c, c->attachedRigidbody() != nullptr);
            }
        }
        for (int i = 0; i < o.childCount(); ++i) {
            Visit(*o.child(i), visit);
        }
    }
};

// The street's solids in the library alone, the moving ones brought to their objects' poses by
// Follow (untimed).
struct RawStreet : bench::RawWorld {
    std::vector<const platform::Collider*> moving;

    explicit RawStreet(const Street& street) {
        street.ForEachCollider([&](const platform::Collider& c, bool moves) {
            if (moves) {
                AddKinematic(c.Placed());
                moving.push_back(&c);
            } else {
                AddStatic(c.Placed());
            }
        });
        // The library's best tree of the solids from the start: built one insertion at a time, it
        // would improve pass by pass over the run, and the figure with it.
        broadphase.optimize();
    }
    void Follow() {
        for (size_t i = 0; i < moving.size(); ++i) {
            MoveKinematic(i, moving[i]->Placed());
        }
        world.stepSimulation(1.0f / 60.0f, 0);
    }
};

// Down the middle of the street above the people's heads, from the near end to the far one.
const platform::Vec3 kFrom{-45, 2.3f, 0};
const platform::Vec3 kAlong{1, 0, 0};
constexpr float kStep = 10;  // units a step at 60 frames a second
constexpr int kSteps = 8;    // the street's length in steps
constexpr int kFlights = 4;  // flights a timed block
constexpr int kRounds = 4;   // blocks of each kind an iteration

// The stretches the steps test: the first reaches one step past the bullet's first position, each
// later one a step further.
std::array<std::pair<btVector3, btVector3>, kSteps> Stretches() {
    std::array<std::pair<btVector3, btVector3>, kSteps> stretches;
    for (int step = 0; step < kSteps; ++step) {
        const float begin = step == 0 ? 0 : kStep * static_cast<float>(step + 1);
        const float end = kStep * static_cast<float>(step + 2);
        const platform::Vec3 a = kFrom + kAlong * begin;
        const platform::Vec3 b = kFrom + kAlong * end;
        stretches[static_cast<size_t>(step)] = {btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z)};
    }
    return stretches;
}

void BM_BulletFlightStep(benchmark::State& state) {
    Street street;
    if (!street.app) {
        state.SkipWithError("the game did not boot");
        return;
    }
    RawStreet raw(street);
    const auto stretches = Stretches();
    longshot::BulletManager& pool = *longshot::BulletManager::instance();
    platform::PhysicsWorld& physics = platform::PhysicsWorld::Get();
    std::vector<longshot::Bullet*> bullets;
    std::vector<double> stepTimes;
    std::vector<double> rawTimes;
    std::vector<double> ratios;
    int rawHits = 0;
    int iteration = 0;
    for (auto _ : state) {
        street.app->StepFrame();  // the street goes on between shots, as in play
        // Every flight of the iteration has a bullet of its own, so each flies the same stretches.
        bullets.clear();
        for (int i = 0; i < kRounds * kFlights; ++i) {
            bullets.push_back(pool.GenerateBullet());
            bullets.back()->Initialize(kFrom, kAlong);
        }
        const bool stepFirst = ++iteration % 2 == 0;
        // The frame's poses (and the launches' switching the bullets on) brought up to date in both
        // worlds, the one measured first last.
        if (stepFirst) {
            raw.Follow();
            physics.SyncTransforms();
        } else {
            physics.SyncTransforms();
            raw.Follow();
        }
        double flying = 0;
        size_t next = 0;
        for (int block = 0; block < 2 * kRounds; ++block) {
            const Clock::time_point start = Clock::now();
            if ((block % 2 == 0) == stepFirst) {
                for (int flight = 0; flight < kFlights; ++flight) {
                    longshot::Bullet& bullet = *bullets[next++];
                    for (int step = 0; step < kSteps; ++step) {
                        bullet.FlyStep(kStep / bullet.bulletSpeed);
                    }
                }
                stepTimes.push_back(Seconds(start));
                flying += stepTimes.back();
            } else {
                for (int flight = 0; flight < kFlights; ++flight) {
                    for (const auto& [from, to] : stretches) {
                        rawHits += raw.RaycastAll(from, to);
                    }
                }
                rawTimes.push_back(Seconds(start));
            }
            if (block % 2 == 1) {
                ratios.push_back(stepTimes.back() / rawTimes.back());
            }
        }
        state.SetIterationTime(flying);
        for (longshot::Bullet* bullet : bullets) {
            if (bullet->sceneObject().activeSelf()) {  // else an obstacle took it back
                pool.ReturnBullet(bullet);
            }
        }
    }
    const double perBlock = kFlights * kSteps;
    const double step = Median(stepTimes) / perBlock;
    const double ray = Median(rawTimes) / perBlock;
    state.counters["step_us"] = step * 1e6;
    state.counters["raw_us"] = ray * 1e6;
    state.counters["ratio"] = ray > 0 ? step / ray : 0;
    state.counters["ratio_q1"] = Quantile(ratios, 0.25);
    state.counters["ratio_q3"] = Quantile(ratios, 0.75);
    state.counters["hits"] = rawHits / (static_cast<double>(rawTimes.size()) * perBlock);
}
BENCHMARK(BM_BulletFlightStep)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

void BM_FramePoseSync(benchmark::State& state) {
    Street street;
    if (!street.app) {
        state.SkipWithError("the game did not boot");
        return;
    }
    platform::PhysicsWorld& physics = platform::PhysicsWorld::Get();
    std::vector<double> times;
    for (auto _ : state) {
        street.app->StepFrame();
        const Clock::time_point start = Clock::now();
        physics.SyncTransforms();
        times.push_back(Seconds(start));
        state.SetIterationTime(times.back());
    }
    std::unordered_set<const platform::Rigidbody*> kinematic;
    street.ForEachCollider([&](const platform::Collider& c, bool moving) {
        if (moving && c.attachedRigidbody()->isKinematic()) {
            kinematic.insert(c.attachedRigidbody());
        }
    });
    const double bodies = static_cast<double>(kinematic.size());
    const double sync = Median(times);
    state.counters["sync_us"] = sync * 1e6;
    state.counters["body_us"] = bodies > 0 ? sync / bodies * 1e6 : 0;
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_FramePoseSync)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3000);

}  // namespace
