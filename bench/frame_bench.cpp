// One frame of a scene with 1,000 active objects of 3 components each, whose hooks do nothing.
#include <benchmark/benchmark.h>

#include "platform/frame/runtime.h"

namespace {

struct Idle : platform::Component {
    void OnFrame() override {}
    void OnLateFrame() override {}
};

void BM_FrameOf1000ObjectsWith3Components(benchmark::State& state) {
    platform::Runtime runtime;
    for (int i = 0; i < 1000; ++i) {
        platform::SceneObject* o = runtime.scene().CreateObject(std::to_string(i));
        for (int c = 0; c < 3; ++c) {
            o->AddComponent<Idle>();
        }
    }
    runtime.Frame(1.0f / 60.0f);
    for (auto _ : state) {
        runtime.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameOf1000ObjectsWith3Components)->Unit(benchmark::kMicrosecond);

}  // namespace
