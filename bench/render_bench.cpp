// Frames of the game's stage 1 with its own people (scene 0) and of a busier street with 30 walking
// people (scene 1), at 1280 x 720 offscreen: the game's renderer beside a plain one-draw-per-object renderer,
// with and without shadows. Scenes 2 and 3 play stage 1 with its HUD shown, with the portraits'
// figures and cameras (2) and without (3), for what the portraits cost. Scene 4 is scene 0 with about
// eight strike effects alive at any time (the game's own pooled effects, handed out in turn where rays
// from the sniper's camera meet the street), for what they cost; scene 5 is the game's busiest stage,
// stage 10 with its 30 people; scene 6 is stage 1 in play through the scope (its field of view, the
// scope's page shown), turned on the target, as the player takes the shot; scene 7 is scene 6 without
// the sound service, for what sound costs the frame (headless, the null output mixes on the main loop,
// so this is the dearest case). Each frame runs the game's frame
// (the people walk and swing their limbs) and gathers what it draws while GL fills in the frame
// before, then waits for that one, as the window does when it presents it, and hands its own frame
// to GL. For the figures to compare, pin Mesa's software rasteriser to two cores:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/bench_render
// "Time" is the wall time of a frame, "CPU" the main thread's processor time; "allCpu_ms" is the
// processor time of the whole process a frame, the rasteriser's threads included, which swings less
// than the wall time on a shared machine, and "coresBusy" that time over the wall time: how well the
// frame keeps the cores at work (2 at best on two cores).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "plain_renderer.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/offscreen.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screen.h"
#include "shooting/EffectManager.h"
#include "shooting/PlayerController.h"
#include "stage/NPCController.h"
#include "stage/RagdollController.h"
#include "stage/StageController.h"
#include "stage_scene.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSettlingFrames = 10;
constexpr int kCountedFrames = 20;

struct Gl {
    std::unique_ptr<platform::render::OffscreenContext> context;
    std::unique_ptr<platform::render::OffscreenTarget> target;
};

Gl& SharedGl() {
    static Gl gl = [] {
        Gl made;
        std::string error;
        made.context = platform::render::OffscreenContext::Create(error);
        if (made.context) {
            made.target = std::make_unique<platform::render::OffscreenTarget>(kWidth, kHeight);
        }
        return made;
    }();
    return gl;
}

// The processor time of every thread of the process so far, in seconds.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <class Gather, class Draw>
void RunFrames(benchmark::State& state, Gather gather, Draw draw) {
    // As the game's window does: the frame's game work and the gathering of what it draws run while
    // the rasteriser fills in the frame before, which the window then waits for as it presents it;
    // this frame is handed over without waiting.
    const auto frame = [&] {
        platform::Runtime::Get().Frame(1.0f / 60.0f);
        gather();
        glFinish();
        draw();
        glFlush();
    };
    if (std::getenv("LONGSHOT_BENCH_INSTRUCTIONS") != nullptr) {
        // Under callgrind (--instr-atstart=no): the instructions of every thread over
        // kCountedFrames frames, after kSettlingFrames; then the process ends, its count written.
        for (int f = 0; f < kSettlingFrames + kCountedFrames; ++f) {
            if (f == kSettlingFrames) {
                glFinish();
                CALLGRIND_START_INSTRUMENTATION;
            }
            frame();
        }
        glFinish();
        CALLGRIND_STOP_INSTRUMENTATION;
        std::exit(0);
    }
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
    }
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["allCpu_ms"] = cpuSeconds / frames * 1e3;
    // How many cores the frame kept busy on average: the processor time over the wall time, which
    // holds steady however fast a shared machine runs at the moment.
    state.counters["coresBusy"] = cpuSeconds / seconds;
}

// The effects scene 4 has handed out, alive or back in their pool.
struct Strikes {
    std::vector<platform::Ref<longshot::Effect>> handedOut;

    int Alive() const {
        return static_cast<int>(std::count_if(handedOut.begin(), handedOut.end(), [](const auto& e) {
            return e && e->sceneObject().activeInHierarchy();
        }));
    }
};

// Keeps strikes coming on the running stage: every `kStrikeInterval` of game time the pool hands out
// the next effect, person-hit and obstacle in turn, where the next of eight rays fanned across the
// sniper's view first meets something, so that with lifetimes of 1 and 1.5 s about eight are alive.
void KeepStrikesComing(std::shared_ptr<Strikes> strikes) {
    constexpr int kRays = 8;
    constexpr float kStrikeInterval = 1.25f / kRays;
    auto next = std::make_shared<int>(0);
    auto wait = std::make_shared<float>(0.0f);
    platform::Runtime::Get().AddSystem(platform::FramePhase::Animation, [strikes, next, wait](float seconds) {
        *wait -= seconds;
        const platform::render::Camera* camera = platform::render::Camera::main();
        if (*wait > 0 || camera == nullptr) {
            return;
        }
        *wait += kStrikeInterval;
        const platform::Transform& eye = camera->transform();
        const int ray = (*next)++ % kRays;
        const float across = (static_cast<float>(ray) / (kRays - 1) - 0.5f) * 0.5f;
        const float down = 0.03f + 0.04f * static_cast<float>(ray % 3);
        const platform::Vec3 direction =
            glm::normalize(eye.forward() + eye.right() * across - eye.up() * down);
        platform::RaycastHit hit;
        if (!platform::Raycast(eye.position(), direction, hit)) {
            return;
        }
        const auto type = ray % 2 == 0 ? longshot::EffectType::OnHit : longshot::EffectType::BulletHitGround;
        if (longshot::Effect* effect = longshot::EffectManager::instance()->GenerateEffect(type)) {
            effect->Initialize(hit.transform, hit.point, platform::kIdentity, hit.normal);
            if (std::find(strikes->handedOut.begin(), strikes->handedOut.end(), effect) ==
                strikes->handedOut.end()) {
                strikes->handedOut.emplace_back(effect);
            }
        }
    });
}

// Raises the scope and turns the rifle on target 0's chest, then lets the zoom and the turn arrive.
void LookThroughTheScopeAtTheTarget() {
    longshot::GameManager& game = *longshot::GameManager::instance();
    longshot::PlayerController& rifle = *game.CurrentStage()->PlayerController();
    game.ChangeSniperState(longshot::SniperState::Scope);
    for (const auto& npc : game.CurrentStage()->npcControllers) {
        if (npc->TargetNo() == 0) {
            rifle.endLocalEulerAngle =
                rifle.LocalAnglesTowards(npc->RagdollController()
                                             ->GetRagdollRigidbody(longshot::BodyPart::Spine)
                                             ->transform()
                                             .position());
        }
    }
    for (int frame = 0; frame < 60; ++frame) {
        platform::Runtime::Get().Frame(1.0f / 60.0f);
    }
}

// Builds the benchmark's scene (its first argument) with shadows or without (its second) in a run of
// its own and hands `run` the offscreen framebuffer to draw it into and the strikes of scene 4, which
// has played 1.5 s by then so that its effects come and go at their usual rate.
template <class Run>
void WithStageScene(benchmark::State& state, Run run) {
    const bool shadows = state.range(1) != 0;
    Gl& gl = SharedGl();
    if (!gl.context) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    std::unique_ptr<longshot::GameApp> game;
    std::unique_ptr<platform::Runtime> runtime;
    auto strikes = std::make_shared<Strikes>();
    if (state.range(0) != 1) {
        const bool throughScope = state.range(0) == 6 || state.range(0) == 7;
        const bool inPlay = state.range(0) == 2 || state.range(0) == 3 || throughScope;
        const int stageNo = state.range(0) == 5 ? 10 : 1;
        game = bench::BootStage(stageNo, shadows, inPlay);
        if (!game || longshot::GameManager::instance()->CurrentStageNo() != stageNo) {
            state.SkipWithError("the game did not reach the stage");
            return;
        }
        if (state.range(0) == 3) {
            game->runtime().scene().Find("Main/Canvas/InGame/Figures")->SetActive(false);
        }
        if (state.range(0) == 7) {
            // Without the service its sounds end, and the mixer only writes silence.
            platform::DestroyImmediate(&longshot::SoundManager::instance()->sceneObject());
        }
        if (throughScope) {
            LookThroughTheScopeAtTheTarget();
        }
        if (state.range(0) == 4) {
            KeepStrikesComing(strikes);
            for (int frame = 0; frame < 90; ++frame) {
                platform::Runtime::Get().Frame(1.0f / 60.0f);
            }
        }
    } else {
        runtime = std::make_unique<platform::Runtime>();
        bench::BuildStreetScene(*runtime, shadows);
    }
    platform::Screen::SetSize(kWidth, kHeight);
    run(shadows, gl.target->framebuffer(), *strikes);
}

void BM_StageFrame(benchmark::State& state) {
    WithStageScene(state, [&](bool shadows, GLuint framebuffer, const Strikes& strikes) {
        std::string error;
        auto renderer = platform::render::SceneRenderer::Create(error);
        // LONGSHOT_BENCH_PASSES=1 times each pass of the frame (GL finishing each before the next).
        const bool passTiming = std::getenv("LONGSHOT_BENCH_PASSES") != nullptr;
        renderer->SetPassTiming(passTiming);
        double particles = 0;
        double effects = 0;
        platform::render::RenderStats passes;
        double gatherMs = 0;
        const auto gather = [&] {
            const auto start = std::chrono::steady_clock::now();
            renderer->Gather(kWidth, kHeight);
            gatherMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        RunFrames(state, gather, [&] {
            renderer->Render(framebuffer);
            const platform::render::RenderStats& stats = renderer->stats();
            particles += stats.particles;
            effects += strikes.Alive();
            passes.shadowMs += stats.shadowMs;
            passes.opaqueMs += stats.opaqueMs;
            passes.skyMs += stats.skyMs;
            passes.particleMs += stats.particleMs;
            passes.interfaceMs += stats.interfaceMs;
        });
        // LONGSHOT_BENCH_PNG=FILE writes the last frame, to look at the scene.
        if (const char* png = std::getenv("LONGSHOT_BENCH_PNG"); png != nullptr && shadows) {
            std::string writeError;
            platform::render::WritePng(platform::render::ReadPixels(framebuffer, kWidth, kHeight), png,
                                       writeError);
        }
        state.counters["draws"] = renderer->stats().drawCalls;
        state.counters["shadowDraws"] = renderer->stats().shadowDrawCalls;
        state.counters["triangles"] = renderer->stats().triangles;
        state.counters["shadowTriangles"] = renderer->stats().shadowTriangles;
        state.counters["coarse"] = renderer->stats().coarseRenderers;
        state.counters["interfaceQuads"] = renderer->stats().interfaceQuads;
        state.counters["occluderQuads"] = renderer->stats().occluderQuads;
        state.counters["particles"] = particles / static_cast<double>(state.iterations());
        state.counters["effects"] = effects / static_cast<double>(state.iterations());
        if (passTiming) {
            const double frames = static_cast<double>(state.iterations());
            // Gathering the frame, the moving pieces batched, on the processor.
            state.counters["collect_ms"] = gatherMs / frames;
            state.counters["shadow_ms"] = passes.shadowMs / frames;
            state.counters["opaque_ms"] = passes.opaqueMs / frames;
            state.counters["sky_ms"] = passes.skyMs / frames;
            state.counters["particle_ms"] = passes.particleMs / frames;
            state.counters["interface_ms"] = passes.interfaceMs / frames;
        }
    });
}
BENCHMARK(BM_StageFrame)
    ->ArgNames({"scene", "shadows"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StageFramePlain(benchmark::State& state) {
    WithStageScene(state, [&](bool shadows, GLuint framebuffer, const Strikes&) {
        std::string error;
        bench::PlainRenderer renderer(error);
        RunFrames(
            state, [] {}, [&] { renderer.Render(framebuffer, kWidth, kHeight, shadows); });
        state.counters["draws"] = renderer.drawCalls();
    });
}
BENCHMARK(BM_StageFramePlain)
    ->ArgNames({"scene", "shadows"})
    ->ArgsProduct({{0, 1, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
