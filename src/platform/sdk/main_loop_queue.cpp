#include "platform/sdk/main_loop_queue.h"

#include "platform/frame/runtime.h"

namespace platform {

MainLoopQueue::MainLoopQueue()
    : run_(Runtime::Get().runId()),
      systemId_(Runtime::Get().AddSystem(FramePhase::Events, [this](float) { Deliver(); })) {}

MainLoopQueue::~MainLoopQueue() {
    // The runtime may already be gone, or be the next run's.
    if (Runtime::Exists() && Runtime::Get().runId() == run_) {
        Runtime::Get().RemoveSystem(systemId_);
    }
}

void MainLoopQueue::Post(double gameSeconds, std::function<void()> call) {
    calls_.push_back({Runtime::Get().time().time + gameSeconds, std::move(call)});
}

void MainLoopQueue::Deliver() {
    // Calls may post more calls; those wait for a later frame.
    const double now = Runtime::Get().time().time;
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
