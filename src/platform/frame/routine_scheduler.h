#pragma once

#include <vector>

#include "platform/frame/routine.h"
#include "platform/scene/object.h"

namespace platform {

class Component;

// Holds every running routine with what it waits for, and resumes the ones that are due.
class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of the running game (the one most recently made).
    static RoutineScheduler* Current();

    RoutineHandle Start(Component& owner, Routine routine);
    bool IsRunning(uint64_t id) const;
    void Stop(uint64_t id);
    void StopAllOf(const Component& owner);

    // The game time and frame number that new waits are measured from.
    void SetClock(double gameTime, uint64_t frame);
    // Resumes routines waiting for the next frame, for game seconds or for a condition.
    void ResumeFrameWaits();
    void ResumeEndOfFrameWaits();

  private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        Component* owner;
        Ref<Component> ownerRef;
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;
        uint64_t waitFrame = 0;
        bool running = false;
        bool finished = false;
    };

    // Runs the routine up to its next wait, then files that wait or ends it.
    void Resume(size_t index);
    void Finish(Entry& entry);
    void Compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    double gameTime_ = 0;
    uint64_t frame_ = 0;
    int resumeDepth_ = 0;
    RoutineScheduler* previous_;
};

}  // namespace platform
