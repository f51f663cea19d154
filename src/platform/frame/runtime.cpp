/*
 * Drives a run of the game frame by frame. Frame first advances the clocks, then passes control
 * through the systems, phase by phase, and through the scene and its routines, so later stages see
 * what earlier ones changed. Constructing a runtime makes it current and remembers the one before,
 * which its destructor restores, so nested runtimes must end in reverse order.
 */
#include "platform/frame/runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/frame/process_wide.h"
#include "platform/log/log.h"

namespace platform {
namespace {
using Clock = std::chrono::steady_clock;

// The slot numbers given out so far; a kind of run-local instance keeps its number for good.
struct LocalSlots : ProcessWide<LocalSlots> {
    size_t next = 0;
};
Runtime* current = nullptr;
}  // namespace

Runtime::Runtime() : previous_(current) {
    current = this;
}

Runtime::~Runtime() {
    // The scene ends while this runtime is still current and its locals still exist, so components
    // can reach both as they quit.
    Shutdown();
    // The newest first: a later instance may use an earlier one until it ends.
    while (!locals_.empty()) {
        slots_[locals_.back().first] = nullptr;  // gone for whoever looks while the rest end
        locals_.pop_back();
    }
    current = previous_;
}

Runtime& Runtime::Get() {
    if (current == nullptr) {
        log::Error("No runtime is running");
        std::abort();
    }
    return *current;
}

bool Runtime::Exists() {
    return current != nullptr;
}

Time& GameTime() {
    return Runtime::Get().time();
}

int Runtime::AddSystem(FramePhase phase, System system) {
    systems_.push_back({nextSystemId_, phase, std::move(system)});
    return nextSystemId_++;
}

void Runtime::RemoveSystem(int id) {
    for (Entry& entry : systems_) {
        if (entry.id == id) {
            // Only marked, since a phase may be walking the list; Frame erases it after its last
            // phase.
            entry.removed = true;
        }
    }
}

void Runtime::AddLocal(size_t slot, std::shared_ptr<void> instance) {
    if (slot >= slots_.size()) {
        // Slots are numbered across the process, so a new one may lie well past the end of this
        // runtime's table.
        slots_.resize(slot + 1, nullptr);
    }
    slots_[slot] = instance.get();
    locals_.emplace_back(slot, std::move(instance));
}

size_t Runtime::NewLocalSlot() {
    return LocalSlots::Get().next++;
}

void Runtime::RunPhase(FramePhase phase, float seconds) {
    // Systems may add systems (run from the next frame) or remove them (skipped at once).
    const size_t count = systems_.size();
    for (size_t i = 0; i < count; ++i) {
        if (systems_[i].phase == phase && !systems_[i].removed) {
            // This reference survives the system adding another, because push_back on a deque
            // moves no elements.
            const System& system = systems_[i].system;
            system(seconds);
        }
    }
}

void Runtime::RunPhysicsSteps() {
    physicsAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // A step of zero or less would never use up the time, and the loop below would not end.
    if (step <= 0) {
        physicsAccumulator_ = 0;
        return;
    }
    // A tiny tolerance keeps summed frame times that land exactly on a step from losing it.
    while (physicsAccumulator_ + 1e-9 >= step) {
        fixedStepShare_ = static_cast<float>(std::min(1.0, step / physicsAccumulator_));
        physicsAccumulator_ -= step;
        RunPhase(FramePhase::Physics, static_cast<float>(step));
    }
    fixedStepShare_ = 1;
    // The tolerance can let the last step take slightly more than was left, so a tiny negative
    // rest becomes 0.
    physicsAccumulator_ = std::max(0.0, physicsAccumulator_);
}

void Runtime::Frame(float realSeconds) {
    time_.unscaledDeltaTime = realSeconds;
    // The cap applies before the scale: a 0.5 s hitch with a maximum of 0.1 and a scale of 0.5
    // gives 0.05.
    time_.deltaTime = time_.stopped ? 0 : std::min(realSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.unscaledTime += realSeconds;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    // Set before any phase runs, so a wait begun during this frame carries its number and
    // ResumeFrameWaits leaves it for a later one.
    scheduler_.SetClock(time_.time, time_.frameCount);

    Clock::time_point mark = Clock::now();
    // Adds the time since the last mark to `bucket`.
    const auto lap = [&mark](double& bucket) {
        const Clock::time_point now = Clock::now();
        bucket += std::chrono::duration<double>(now - mark).count();
        mark = now;
    };
    const Clock::time_point start = mark;
    RunPhase(FramePhase::Input, time_.unscaledDeltaTime);
    RunPhase(FramePhase::Events, time_.unscaledDeltaTime);
    lap(frameTimes_.events);
    RunPhase(FramePhase::Navigation, time_.deltaTime);
    lap(frameTimes_.navigation);
    RunPhase(FramePhase::Animation, time_.deltaTime);
    lap(frameTimes_.animation);
    RunPhysicsSteps();
    RunPhase(FramePhase::Poses, time_.deltaTime);
    lap(frameTimes_.physics);
    scene_.RunPendingStarts();
    scene_.RunFrame();
    scheduler_.ResumeFrameWaits();
    scene_.RunLateFrame();
    lap(frameTimes_.hooks);
    RunPhase(FramePhase::Draw, time_.unscaledDeltaTime);
    lap(frameTimes_.draw);
    scheduler_.ResumeEndOfFrameWaits();
    scene_.FlushDestroyed();
    std::erase_if(systems_, [](const Entry& e) { return e.removed; });
    frameTimes_.total += std::chrono::duration<double>(Clock::now() - start).count();
}

void Runtime::SetPaused(bool paused) {
    if (paused_ != paused) {
        paused_ = paused;
        scene_.BroadcastPause(paused);
    }
}

void Runtime::Shutdown() {
    if (shutDown_) {
        return;
    }
    // Set before the broadcast, so a Shutdown called from a quit handler, or later by the
    // destructor, returns at once.
    shutDown_ = true;
    scene_.BroadcastQuit();
    scene_.Clear();
}

SceneObject* CreateObject(std::string name, SceneObject* parent) {
    return Runtime::Get().scene().CreateObject(std::move(name), parent);
}

void Destroy(Object* object) {
    Runtime::Get().scene().Destroy(object);
}

void DestroyImmediate(Object* object) {
    Runtime::Get().scene().DestroyImmediate(object);
}

}  // namespace platform
