#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/frame/routine_scheduler.h"
#include "platform/frame/time.h"
#include "platform/scene/scene.h"

namespace platform {

// Where a subsystem's per-frame work goes in the frame; Runtime::Frame runs them in this order.
enum class FramePhase {
    Input,       // the platform's window events and touch state
    Events,      // what reacts to them: interface pointer events, finished web requests, SDK events
    Navigation,  // navigation agents move their objects
    Animation,   // animators pose objects and raise animation events
    Physics,     // once per fixed step that fell due, with the step's game seconds
    Poses,       // once, after the fixed steps: the simulation takes the poses this frame draws
    Draw,
};

// Where the frames' time went, summed over every frame this runtime has run (seconds of the
// processor's clock, for benchmarks and profiles).
struct FrameTimes {
    double events = 0;  // input and what reacts to it
    double navigation = 0;
    double animation = 0;
    double physics = 0;  // the fixed steps and the poses the simulation takes after them
    double hooks = 0;    // OnStarted, OnFrame, routines, OnLateFrame
    double draw = 0;
    double total = 0;
};

// Owns the scene, the routines and the clocks, and runs frames in this order: platform events and
// touches, then what reacts to them (interface pointer events, web requests, SDK events); navigation agents
// move; animators pose objects and raise animation events; fixed physics steps for the game time that has
// passed (kinematic bodies take their objects' poses first, dynamic bodies write theirs after); kinematic
// bodies and moved colliders take the poses this frame draws, so that ray casts later in the frame meet them
// there; pending OnStarted; every OnFrame; routines waiting for the next frame or for seconds; every
// OnLateFrame; drawing; routines waiting for the end of the frame; deferred destruction.
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The running game's runtime (the one most recently made).
    static Runtime& Get();
    static bool Exists();

    Scene& scene() { return scene_; }
    Time& time() { return time_; }
    RoutineScheduler& scheduler() { return scheduler_; }

    using System = std::function<void(float seconds)>;
    // Adds per-frame work of a subsystem; returns an id for RemoveSystem.
    int AddSystem(FramePhase phase, System system);
    void RemoveSystem(int id);

    // Instances that belong to this run (see RunLocal), one of each type, kept until the runtime
    // ends: after its scene is gone, before another runtime becomes the running one.
    void* FindLocal(size_t slot) const { return slot < slots_.size() ? slots_[slot] : nullptr; }
    void AddLocal(size_t slot, std::shared_ptr<void> instance);
    // A slot for one more kind of run-local instance; slot numbers never repeat in a process.
    static size_t NewLocalSlot();

    // Runs one frame that took `realSeconds` of real time.
    void Frame(float realSeconds);
    const FrameTimes& frameTimes() const { return frameTimes_; }

    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Asks the loop to stop after the current frame; the process then exits with `exitCode`.
    void RequestQuit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // During a fixed step: the share of the game time not yet simulated (from the step's start to
    // this frame's time) that the step covers, above 0 and at most 1, so that a kinematic body
    // reaches the pose its object has this frame when the share is 1. Outside of steps: 1.
    float fixedStepShare() const { return fixedStepShare_; }
    // OnAppQuit for every component, then the whole scene is destroyed.
    void Shutdown();

    // Headless runs have no window and no player to read a message: fatal problems end the run.
    bool headless() const { return headless_; }
    void SetHeadless(bool headless) { headless_ = headless; }

    SleepTimeout sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(SleepTimeout timeout) { sleepTimeout_ = timeout; }

  private:
    void RunPhase(FramePhase phase, float seconds);
    void RunPhysicsSteps();

    struct Entry {
        int id;
        FramePhase phase;
        System system;
        bool removed = false;
    };

    Time time_;
    FrameTimes frameTimes_;
    RoutineScheduler scheduler_;
    Scene scene_{scheduler_};
    std::deque<Entry> systems_;  // adding keeps references to running entries valid
    std::vector<void*> slots_;   // each kind's instance, by slot
    std::vector<std::pair<size_t, std::shared_ptr<void>>> locals_;  // slot and instance, in the order made
    int nextSystemId_ = 1;
    double physicsAccumulator_ = 0;
    float fixedStepShare_ = 1;
    bool paused_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool shutDown_ = false;
    bool headless_ = false;
    SleepTimeout sleepTimeout_ = SleepTimeout::SystemSetting;
    Runtime* previous_;
};

// Shorthands for the running game's scene.
SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
void Destroy(Object* object);
void DestroyImmediate(Object* object);
template <class T>
T* FindObjectOfType() {
    return Runtime::Get().scene().FindObjectOfType<T>();
}

}  // namespace platform
