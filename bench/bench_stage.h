#pragma once

// The largest street stage the benchmarks measure: 100 × 100 of ground with 40 closed buildings in
// five rows of eight, turned a little each, and streets between them.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/frame/runtime.h"
#include "platform/frame/stopwatch.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"

namespace bench {

struct Block {
    platform::Vec3 center;
    platform::Quat rotation;
    platform::Vec3 size;
};

inline std::vector<Block> StageBlocks() {
    std::vector<Block> blocks{{{0, -0.5f, 0}, platform::kIdentity, {100, 1, 100}}};
    for (int i = 0; i < 40; ++i) {
        const float x = -38.5f + static_cast<float>(i % 8) * 11;
        const float z = -36 + static_cast<float>(i / 8) * 18;
        blocks.push_back({{x, 4, z}, platform::FromEuler({0, static_cast<float>(i * 7 % 30), 0}), {6, 8, 8}});
    }
    return blocks;
}

// The stage's blocks as static box colliders under `root`.
inline void AddStage(platform::SceneObject& root) {
    for (const Block& b : StageBlocks()) {
        platform::SceneObject* o = platform::Runtime::Get().scene().CreateObject("Block", &root);
        o->transform().SetPosition(b.center);
        o->transform().SetRotation(b.rotation);
        o->AddComponent<platform::BoxCollider>()->SetSize(b.size);
    }
}

// Street corners where people stand: between the rows of buildings.
inline platform::Vec3 StreetSpot(int i) {
    return {-44 + static_cast<float>(i % 10) * 9.5f, 0, -45 + static_cast<float>(i / 10 % 6) * 18};
}

// Adds up the time of the measured parts of a loop.
using Stopwatch = platform::Stopwatch;

// Reports the wrapper's and the library's time per iteration, measured in the same run, and their ratio.
inline void ReportBeside(benchmark::State& state, const Stopwatch& wrapper, const Stopwatch& raw) {
    const double n = static_cast<double>(state.iterations());
    state.counters["wrapper_us"] = wrapper.seconds() / n * 1e6;
    state.counters["raw_us"] = raw.seconds() / n * 1e6;
    state.counters["ratio"] = raw.seconds() > 0 ? wrapper.seconds() / raw.seconds() : 0;
}

}  // namespace bench
