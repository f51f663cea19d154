// What sound costs. The mixer's work for one block of the sound card (512 frames, 10.7 ms of sound)
// with a number of voices playing, on the audio thread in a window run; and whole headless frames
// of stage 1 in play, scope up and the crowd fleeing, with sound on and off. Headless, the null
// output mixes on the main loop in the draw phase (`draw_us`, where the interface's draw list is
// built too), so the frame with sound on is the dearest case: with a sound card the mixing moves
// to the card's thread and the frame keeps only the service's hooks.
//   taskset -c 0 build/release/bench/bench_audio
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "app/game_app.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "platform/audio/audio.h"
#include "platform/net/reachability.h"
#include "stage/StageController.h"

namespace {

constexpr int kBlockFrames = 512;

void BM_MixBlock(benchmark::State& state) {
    auto clip = std::make_shared<platform::audio::AudioClip>();
    std::mt19937 random(1);
    std::uniform_real_distribution<float> sample(-0.1f, 0.1f);
    clip->samples.resize(platform::audio::kSampleRate);
    for (float& s : clip->samples) {
        s = sample(random);
    }
    platform::audio::Mixer mixer;
    for (int i = 0; i < state.range(0); ++i) {
        // Half of them at a pitch of their own, as the zoom and slowed sounds are.
        mixer.Play(clip, {.pitch = i % 2 == 0 ? 1.0f : 0.85f, .loop = true});
    }
    mixer.SetTimePitch(0.5f);
    std::vector<float> out(2 * kBlockFrames);
    for (auto _ : state) {
        mixer.Mix(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // The block's length as sound: mixing it must take a small share of that.
    state.counters["block_us"] = 1e6 * kBlockFrames / platform::audio::kSampleRate;
}
BENCHMARK(BM_MixBlock)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_StageFrame(benchmark::State& state) {
    const bool soundOn = state.range(0) != 0;
    platform::net::OverrideReachable(true);
    longshot::AppOptions options;
    options.headless = true;
    options.userDir =
        std::filesystem::temp_directory_path() / ("longshot-bench-audio-" + std::to_string(::getpid()));
    std::filesystem::remove_all(options.userDir);
    longshot::GameApp app(options);
    if (!app.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    longshot::GameManager& game = *longshot::GameManager::instance();
    for (int frame = 0; frame < 600 && game.CurrentStage() == nullptr; ++frame) {
        app.StepFrame();
    }
    if (!soundOn) {
        // Without the service its sounds end, and the mixer only writes silence.
        platform::DestroyImmediate(&longshot::SoundManager::instance()->sceneObject());
    }
    game.InGame();
    game.ChangeSniperState(longshot::SniperState::Scope);
    game.CurrentStage()->Escape();  // the crowd flees, as on a strike
    if (soundOn) {
        longshot::SoundManager::instance()->PlayStrike(false);  // and panics
    }
    for (int frame = 0; frame < 120; ++frame) {
        app.StepFrame();
    }
    const platform::FrameTimes before = app.runtime().frameTimes();
    for (auto _ : state) {
        app.StepFrame();
    }
    const platform::FrameTimes& after = app.runtime().frameTimes();
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = (after.total - before.total) / frames * 1e6;
    state.counters["hooks_us"] = (after.hooks - before.hooks) / frames * 1e6;
    state.counters["draw_us"] = (after.draw - before.draw) / frames * 1e6;
    state.counters["voices"] = platform::audio::Audio::Get().mixer().voiceCount();
    app.Shutdown();
    std::filesystem::remove_all(options.userDir);
}
BENCHMARK(BM_StageFrame)->ArgName("sound")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
