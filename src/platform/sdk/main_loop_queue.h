#pragma once

#include <functional>
#include <vector>

namespace platform {

class Runtime;

// Calls queued for a later frame, each due at a game time; the outside-service stand-ins deliver
// their events through it so that they arrive on the main loop like real SDK callbacks. One per run
// (RunLocal): it delivers in the events phase of its runtime's frames.
class MainLoopQueue {
  public:
    explicit MainLoopQueue(Runtime& runtime);
    MainLoopQueue(const MainLoopQueue&) = delete;
    MainLoopQueue& operator=(const MainLoopQueue&) = delete;

    // Runs `call` in the first frame after `gameSeconds` of game time have passed (0: the next frame).
    void Post(double gameSeconds, std::function<void()> call);

  private:
    void Deliver();

    struct Call {
        double due;
        std::function<void()> call;
    };
    Runtime& runtime_;
    std::vector<Call> calls_;
};

}  // namespace platform
