/*
 * Plays a number of stages in one headless game and measures, as each stage's record appears, what
 * the process and the scene hold at that moment. RunSoak steps the game frame by frame, watches
 * the marksman's list of records grow and hands a fresh census to the caller's callback. The
 * census joins figures read from the operating system and the allocator with a recursive walk of
 * the scene and the sizes of the two pools. CensusFigures and LastOfTenthRow then let a caller
 * compare two samples figure by figure.
 */
#include "e2e/soak.h"

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "platform/net/reachability.h"
#include "platform/render/gl_driver_pin.h"
#include "platform/render/gl_objects.h"
#include "platform/render/offscreen_renderer.h"
#include "shooting/BulletManager.h"
#include "shooting/EffectManager.h"

namespace longshot::testing_support {
namespace {

// statm counts in pages, its second number being the resident ones, so 25600 pages of 4096 bytes
// give 102400 KiB. If the file cannot be read the result is 0.
int64_t ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    int64_t sizePages = 0;
    int64_t residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * ::sysconf(_SC_PAGESIZE) / 1024;
}

int64_t HeapKiB() {
    const struct mallinfo2 info = ::mallinfo2();
    // Blocks that were mapped on their own are not part of uordblks, so large allocations would be
    // missed without hblkhd.
    return static_cast<int64_t>((info.uordblks + info.hblkhd) / 1024);
}

int64_t OpenFiles() {
    std::error_code ec;
    int64_t count = 0;
    // With an error code the iterator does not throw: a failure ends the loop with what was
    // counted so far.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++count;
    }
    return count - 1;  // the listing's own descriptor
}

// Counts the objects and components under `object`, a strike effect's whole tree as one effect:
// their pool grows to the most that ever burst at once, which the other figures should not hide.
void CountObjects(const platform::SceneObject& object, ResourceCensus& census) {
    if (object.GetComponent<Effect>() != nullptr) {
        ++census.effects;
        return;
    }
    ++census.sceneObjects;
    for (const auto& component : object.components()) {
        ++census.components;
        // A bullet counts here and among the components too; the cast also accepts classes derived
        // from Bullet.
        census.bullets += dynamic_cast<const Bullet*>(component.get()) != nullptr ? 1 : 0;
    }
    for (int i = 0; i < object.childCount(); ++i) {
        CountObjects(*object.child(i), census);
    }
}

}  // namespace

ResourceCensus TakeCensus(const platform::Scene& scene) {
    ResourceCensus census;
    census.residentKiB = ResidentKiB();
    census.heapKiB = HeapKiB();
    census.openFiles = OpenFiles();
    census.glObjects = platform::render::gl::LiveObjectCount();
    for (int i = 0; i < scene.rootCount(); ++i) {
        CountObjects(*scene.root(i), census);
    }
    // Asking first leaves the idle count at 0 when there is no manager to read.
    if (BulletManager::IsInstance()) {
        census.idleBullets = static_cast<int64_t>(BulletManager::instance()->bulletList.size());
    }
    if (EffectManager::IsInstance()) {
        for (const auto& [type, pool] : EffectManager::instance()->effectDictionary) {
            census.idleEffects += static_cast<int64_t>(pool.size());
        }
    }
    return census;
}

// Built once, on the first call. The member pointers let a caller read the same figure from any
// two censuses in one loop.
const std::vector<CensusFigure>& CensusFigures() {
    static const std::vector<CensusFigure> figures = {
        {"residentKiB", &ResourceCensus::residentKiB},   {"heapKiB", &ResourceCensus::heapKiB},
        {"openFiles", &ResourceCensus::openFiles},       {"glObjects", &ResourceCensus::glObjects},
        {"sceneObjects", &ResourceCensus::sceneObjects}, {"components", &ResourceCensus::components},
        {"bullets", &ResourceCensus::bullets},           {"idleBullets", &ResourceCensus::idleBullets},
        {"effects", &ResourceCensus::effects},           {"idleEffects", &ResourceCensus::idleEffects},
    };
    return figures;
}

// Later matches replace earlier ones, so the samples must be in the order played. The pointer
// leads into `samples` and holds only while that vector is unchanged.
const SoakSample* LastOfTenthRow(const std::vector<SoakSample>& samples, int upTo) {
    const SoakSample* found = nullptr;
    for (const SoakSample& sample : samples) {
        if (sample.cleared && sample.stage % 10 == 0 && sample.stage <= upTo) {
            found = &sample;
        }
    }
    return found;
}

bool RunSoak(const SoakOptions& options, const std::function<void(const SoakSample&)>& each,
             std::string& error) {
    platform::net::OverrideReachable(true);
    // The process id keeps runs at the same time apart; ids come round again, so an old folder of
    // that name is cleared first.
    const std::filesystem::path userDir =
        std::filesystem::temp_directory_path() / ("longshot-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(userDir);
    AppOptions app;
    app.headless = true;
    app.seed = options.seed;
    app.userDir = userDir;
    app.autoplay = AutoplayOptions{
        .mode = AutoplayMode::Clear, .stages = options.stages, .report = {}, .seed = options.seed};
    // The inner block destroys the renderer, then the game, before their folder is removed and the
    // reachability override lifted.
    bool ok = false;
    {
        GameApp game(app);
        std::unique_ptr<platform::render::OffscreenRenderer> renderer;
        if (!game.Boot()) {
            error = "the game did not boot";
        } else if (options.drawEveryFrames > 0 &&
                   !(renderer = platform::render::OffscreenRenderer::Create(app.width, app.height, error))) {
            error = "no offscreen renderer: " + error;
        } else {
            if (renderer) {
                platform::render::testing_support::PinGlDriver();  // for the leak check at exit
            }
            // The longest stage lasts 150 s; with its briefing, result and advert no stage needs 200 s.
            const uint64_t frameLimit = static_cast<uint64_t>(options.stages) * 200 * 60;
            size_t reported = 0;
            // The limit counts 60 frames a second: 30 stages give 30 * 200 * 60 = 360000 frames.
            // It ends a run in which the game never asks to quit.
            while (!game.runtime().quitRequested() && game.runtime().time().frameCount < frameLimit) {
                game.StepFrame();
                // With drawEveryFrames at 0 there is no renderer, and testing that first also
                // avoids a division by zero.
                if (renderer && game.runtime().time().frameCount % options.drawEveryFrames == 0) {
                    renderer->Draw(false);
                }
                const std::vector<StageRecord>& records = game.marksman()->records();
                // `reported` remembers how many records were passed on, so each is reported once,
                // even if one frame adds several.
                for (; reported < records.size(); ++reported) {
                    each({.played = static_cast<int>(reported) + 1,
                          .stage = records[reported].stage,
                          .cleared = records[reported].cleared,
                          .census = TakeCensus(game.runtime().scene())});
                }
            }
            ok = reported == static_cast<size_t>(options.stages);
            if (!ok) {
                error = "only " + std::to_string(reported) + " of " + std::to_string(options.stages) +
                        " stages were played in " + std::to_string(frameLimit) + " frames";
            }
        }
    }
    std::filesystem::remove_all(userDir);
    platform::net::OverrideReachable(std::nullopt);
    return ok;
}

}  // namespace longshot::testing_support
