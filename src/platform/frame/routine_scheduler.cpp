#include "platform/frame/routine_scheduler.h"

#include <algorithm>

#include "platform/scene/component.h"

namespace platform {
namespace {
// The running runtime's scheduler: like the runtime's own pointer, it says which run is running
// and holds no state of its own (see run_local.h).
RoutineScheduler* current = nullptr;
// Game time is summed from many small steps; a wait due within this much counts as due.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

RoutineScheduler::RoutineScheduler() : previous_(current) {
    current = this;
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : entries_) {
        if (!entry.finished) {
            entry.handle.destroy();
        }
    }
    current = previous_;
}

RoutineScheduler* RoutineScheduler::Current() {
    return current;
}

void RoutineScheduler::SetClock(double gameTime, uint64_t frame) {
    gameTime_ = gameTime;
    frame_ = frame;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    const uint64_t id = nextId_++;
    entries_.push_back({id, handle, &owner, Ref<Component>(&owner)});
    ++owner.routineCount_;
    Resume(entries_.size() - 1);
    return RoutineHandle(id);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == id && !e.finished; });
}

void RoutineScheduler::Finish(Entry& entry) {
    if (entry.finished) {
        return;
    }
    entry.finished = true;
    if (Component* owner = entry.ownerRef.get()) {
        --owner->routineCount_;
    }
    // A routine that stops itself (or its owner) is destroyed once it has suspended.
    if (!entry.running) {
        entry.handle.destroy();
    }
}

void RoutineScheduler::Stop(uint64_t id) {
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            Finish(entry);
            return;
        }
    }
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    if (owner.routineCount_ == 0) {
        return;
    }
    for (Entry& entry : entries_) {
        if (entry.owner == &owner && !entry.finished) {
            Finish(entry);
        }
    }
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle handle = entries_[index].handle;
    handle.promise().wait = WaitKind::None;
    entries_[index].running = true;
    ++resumeDepth_;
    handle.resume();
    --resumeDepth_;
    // The vector may have grown while the routine ran; look the entry up again.
    Entry& entry = entries_[index];
    entry.running = false;
    if (entry.finished) {
        handle.destroy();
        return;
    }
    auto& promise = handle.promise();
    if (handle.done() || promise.wait == WaitKind::None) {
        Finish(entry);
        return;
    }
    entry.wait = promise.wait;
    entry.waitFrame = frame_;
    entry.wakeTime = gameTime_ + promise.seconds;
}

void RoutineScheduler::ResumeFrameWaits() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.finished || entry.running || entry.waitFrame >= frame_) {
            continue;
        }
        bool due = false;
        switch (entry.wait) {
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::Seconds:
                due = gameTime_ + kTimeTolerance >= entry.wakeTime;
                break;
            case WaitKind::Until:
                due = entry.handle.promise().until();
                break;
            default:
                break;
        }
        if (due) {
            Resume(i);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    // Routines that start waiting during this pass wait for the end of the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& entry = entries_[i];
        if (!entry.finished && !entry.running && entry.wait == WaitKind::EndOfFrame) {
            Resume(i);
        }
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (resumeDepth_ == 0) {
        std::erase_if(entries_, [](const Entry& e) { return e.finished; });
    }
}

}  // namespace platform
