#pragma once

#include <deque>
#include <optional>

#include "platform/math/math.h"

namespace longshot {

// One scripted finger: presses, moves, holds and lifts queued by the marksman, published each frame
// into the platform's touch state exactly as a mouse or a touch screen would fill it.
class Finger {
  public:
    // A press and lift on one spot, held for `seconds` of game time (a tap when short).
    void Tap(platform::Vec2 at, float seconds = 0.05f);
    // Down at `from`, a move to `to` on the next frame, held there `seconds` of game time, then up.
    void Drag(platform::Vec2 from, platform::Vec2 to, float seconds);

    // Whether everything queued has been played.
    bool Idle() const { return actions_.empty(); }
    // Moves the script on by the frame's game time and writes the touch state of the action under way.
    void Publish(float deltaTime);

  private:
    struct Action {
        std::optional<platform::Vec2> at;  // where the finger is; none lifts it
        float holdSeconds = 0;             // game time the action lasts after its frame
    };
    std::deque<Action> actions_;
    float held_ = 0;
    bool started_ = false;
};

}  // namespace longshot
