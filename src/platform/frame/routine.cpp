/*
 * Destroys coroutines that were never released, and answers handle calls by passing their id to
 * the current scheduler.
 */
#include "platform/frame/routine.h"

#include <exception>

#include "platform/frame/routine_scheduler.h"
#include "platform/log/log.h"

namespace platform {

// Logs and returns, so the coroutine reaches its final suspend and the scheduler ends it like a
// finished one.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::Error("A routine stopped on an exception: {}", e.what());
    } catch (...) {
        log::Error("A routine stopped on an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // Overwriting a held coroutine would leak it; after Release the handle is null.
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

bool RoutineHandle::IsRunning() const {
    const RoutineScheduler* scheduler = RoutineScheduler::Current();
    // With no scheduler, nothing counts as running.
    return id_ != 0 && scheduler != nullptr && scheduler->IsRunning(id_);
}

void RoutineHandle::Stop() const {
    if (RoutineScheduler* scheduler = RoutineScheduler::Current(); scheduler != nullptr && id_ != 0) {
        scheduler->Stop(id_);
    }
}

}  // namespace platform
