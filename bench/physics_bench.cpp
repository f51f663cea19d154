// The physics layer on the largest street stage with 40 people of 11 bodies:
//  - an all-hits ray of 10 units along a street through a row of people;
//  - a fixed step of the 40 people walking (kinematic), transforms synced;
//  - the same while three of them are shot each second: released and flung at 50 m/s, falling
//    as ragdolls for that second;
//  - the poses of a frame brought up to date for its first ray cast.
// Each reports the wrapper's time per iteration; the first two also report, as counters, the
// library's own time in the same run (the ray; moving and stepping every body) and the ratio.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench_stage.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ragdoll_builder.h"
#include "platform/physics/world_pose.h"
#include "raw_world.h"

namespace {

using platform::Vec3;

constexpr int kPeople = 40;
// The people shot in the falling benchmark, and the part each one is struck in.
constexpr std::array<size_t, 3> kShot{10, 20, 30};
constexpr std::array<size_t, 3> kStruck{platform::testing_physics::kHead,
                                        platform::testing_physics::kRightForeArm,
                                        platform::testing_physics::kSpine};
constexpr int kStepsPerShot = 50;

// The same solids built straight in the library: the stage's boxes and every person's bodies.
struct RawWorld : bench::RawWorld {
    void AddStatic(const bench::Block& b) {
        platform::PlacedShape placed;
        placed.shape.halfExtents = b.size * 0.5f;
        placed.position = b.center;
        placed.rotation = b.rotation;
        bench::RawWorld::AddStatic(placed);
    }

    // A kinematic body for every collider of the person, where it stands now.
    void AddPerson(const platform::testing_physics::Ragdoll& person) {
        for (platform::Rigidbody* body : person.bodies) {
            AddKinematic(body->sceneObject().GetComponent<platform::Collider>()->Placed());
        }
    }
};

// A run with the stage and 40 people, in the wrapper and in the raw library alike.
struct Scene {
    platform::Runtime runtime;
    std::vector<platform::testing_physics::Ragdoll> people;
    RawWorld raw;

    Scene() {
        platform::SceneObject* stage = runtime.scene().CreateObject("Stage");
        bench::AddStage(*stage);
        for (const bench::Block& b : bench::StageBlocks()) {
            raw.AddStatic(b);
        }
        // Ten people in a row along one street, one every 2 m, then the rest about the stage.
        for (int i = 0; i < kPeople; ++i) {
            const Vec3 at = i < 10 ? Vec3(-44, 0, -40 + 2.0f * static_cast<float>(i)) : bench::StreetSpot(i);
            people.push_back(platform::testing_physics::BuildRagdoll("Person", at, stage));
            raw.AddPerson(people.back());
        }
        platform::PhysicsWorld::Get().Step(0.02f);
    }

    // The next pose of every person standing: walking on and swinging arms and legs.
    void Animate(float t) {
        for (size_t i = 0; i < people.size(); ++i) {
            auto& p = people[i];
            if (!p.bodies[0]->isKinematic()) {
                continue;
            }
            const float phase = t * 6 + static_cast<float>(i);
            p.root->transform().SetLocalPosition(p.root->transform().localPosition() + Vec3(0, 0, 0.02f));
            p.root->transform().SetLocalEulerAngles({0, std::sin(phase * 0.1f) * 10, 0});
            for (size_t b : {3u, 5u, 7u, 9u}) {
                const float swing = std::sin(phase + static_cast<float>(b)) * 30;
                p.bodies[b]->transform().SetLocalEulerAngles({swing, 0, 0});
            }
        }
    }
};

void BM_RaycastAll10Units(benchmark::State& state) {
    Scene scene;
    platform::PhysicsWorld& world = platform::PhysicsWorld::Get();
    const Vec3 origin(-44, 1.3f, -41.5f);
    bench::Stopwatch wrapper;
    size_t hits = 0;
    wrapper.Time([&] {
        for (auto _ : state) {
            const auto found = world.RaycastAll(origin, {0, 0, 1}, 10);
            hits = found.size();
            benchmark::DoNotOptimize(found.data());
        }
    });
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 to = from + btVector3(0, 0, 10);
    bench::Stopwatch raw;
    raw.Time([&] {
        for (int64_t i = 0; i < state.iterations(); ++i) {
            benchmark::DoNotOptimize(scene.raw.RaycastAll(from, to));
        }
    });
    state.counters["hits"] = static_cast<double>(hits);
    bench::ReportBeside(state, wrapper, raw);
}
BENCHMARK(BM_RaycastAll10Units)->Unit(benchmark::kMicrosecond);

// Animation (outside the measured parts) moves the people; the measured parts, taken in turn,
// push their poses into the simulation and step it: the wrapper from the scene's transforms, the
// library from a list of the same poses.
void BM_StepOf40KinematicPeople(benchmark::State& state) {
    Scene scene;
    platform::PhysicsWorld& world = platform::PhysicsWorld::Get();
    std::vector<btTransform> poses(scene.raw.kinematic.size());
    bench::Stopwatch wrapper;
    bench::Stopwatch raw;
    float t = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Animate(t += 0.02f);
        size_t k = 0;
        for (const auto& person : scene.people) {
            for (const platform::Rigidbody* body : person.bodies) {
                const platform::PlacedShape placed =
                    body->sceneObject().GetComponent<platform::Collider>()->Placed();
                poses[k++] = RawWorld::Pose(placed.position, placed.rotation);
            }
        }
        raw.Time([&] {
            for (size_t b = 0; b < poses.size(); ++b) {
                scene.raw.kinematic[b]->setWorldTransform(poses[b]);
            }
            scene.raw.world.stepSimulation(0.02f, 0);
        });
        state.ResumeTiming();
        wrapper.Time([&] { world.Step(0.02f); });
    }
    bench::ReportBeside(state, wrapper, raw);
}
BENCHMARK(BM_StepOf40KinematicPeople)->Unit(benchmark::kMicrosecond);

// Every second three of the walking people are shot: every part is let go and the struck one flung
// at 50 m/s across the street; a second later they stand again (outside the measured part).
void BM_StepWith3PeopleShotEachSecond(benchmark::State& state) {
    Scene scene;
    platform::PhysicsWorld& world = platform::PhysicsWorld::Get();
    std::vector<std::array<std::pair<Vec3, platform::Quat>, platform::testing_physics::kPartCount>> standing;
    for (size_t shot : kShot) {
        auto& pose = standing.emplace_back();
        for (size_t b = 0; b < pose.size(); ++b) {
            const platform::Transform& t = scene.people[shot].bodies[b]->transform();
            pose[b] = {t.localPosition(), t.localRotation()};
        }
    }
    bench::Stopwatch wrapper;
    float t = 0;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (step % kStepsPerShot == 0) {
            for (size_t s = 0; s < kShot.size(); ++s) {
                auto& person = scene.people[kShot[s]];
                for (size_t b = 0; b < person.bodies.size(); ++b) {
                    platform::Transform& part = person.bodies[b]->transform();
                    part.SetLocalPosition(standing[s][b].first);
                    part.SetLocalRotation(standing[s][b].second);
                }
                person.SetKinematic(false);
                person.bodies[kStruck[s]]->SetVelocity(Vec3(50, 0, 0));
            }
        } else if (step % kStepsPerShot == kStepsPerShot - 1) {
            for (size_t shot : kShot) {
                scene.people[shot].SetKinematic(true);
            }
        }
        ++step;
        scene.Animate(t += 0.02f);
        state.ResumeTiming();
        wrapper.Time([&] { world.Step(0.02f); });
    }
    state.counters["wrapper_us"] = wrapper.seconds() / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_StepWith3PeopleShotEachSecond)->Unit(benchmark::kMicrosecond);

// The first ray cast of a frame brings the 40 walking people's bodies to the poses the frame draws.
void BM_FramePosesOf40PeopleForRayCasts(benchmark::State& state) {
    Scene scene;
    platform::PhysicsWorld& world = platform::PhysicsWorld::Get();
    bench::Stopwatch wrapper;
    float t = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Animate(t += 1.0f / 60);
        state.ResumeTiming();
        wrapper.Time([&] { world.SyncTransforms(); });
    }
    state.counters["wrapper_us"] = wrapper.seconds() / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_FramePosesOf40PeopleForRayCasts)->Unit(benchmark::kMicrosecond);

}  // namespace
