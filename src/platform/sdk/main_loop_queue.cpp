/*
 * Holds posted calls with their due game time and runs the due ones from a system registered in
 * the events phase.
 */
#include "platform/sdk/main_loop_queue.h"

#include "platform/frame/runtime.h"

namespace platform {

MainLoopQueue::MainLoopQueue(Runtime& runtime) : runtime_(runtime) {
    runtime.AddSystem(FramePhase::Events, [this](float) { Deliver(); });
}

void MainLoopQueue::Post(double gameSeconds, std::function<void()> call) {
    calls_.push_back({runtime_.time().time + gameSeconds, std::move(call)});
}

void MainLoopQueue::Deliver() {
    // Calls may post more calls; those wait for a later frame.
    const double now = runtime_.time().time;
    // Due calls leave `calls_` before any runs, since a Post from inside one may reallocate that
    // vector. They run in posting order, not by due time.
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    for (Call& c : due) {
        c.call();
    }
}

}  // namespace platform
