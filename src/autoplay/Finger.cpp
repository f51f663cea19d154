/*
 * Plays queued touch actions in order, one at a time, each for at least one published frame.
 */
#include "autoplay/Finger.h"

#include "platform/input/touch_input.h"

namespace longshot {

void Finger::Tap(platform::Vec2 at, float seconds) {
    actions_.push_back({at, seconds});
    // The lift lasts zero seconds, so it is published once and removed on the next frame.
    actions_.push_back({std::nullopt, 0});
}

void Finger::Drag(platform::Vec2 from, platform::Vec2 to, float seconds) {
    actions_.push_back({from, 0});
    actions_.push_back({to, seconds});
    actions_.push_back({std::nullopt, 0});
}

void Finger::Publish(float deltaTime) {
    if (started_) {
        held_ += deltaTime;
        // The margin absorbs rounding: three frames of 1/60 s may sum to just under a hold of 0.05
        // s.
        if (held_ + 1e-6f >= actions_.front().holdSeconds) {
            actions_.pop_front();
            started_ = false;
        }
    }
    // The last lift has been published by now, so the touch state is left alone.
    if (actions_.empty()) {
        return;
    }
    if (!started_) {
        started_ = true;
        held_ = 0;
    }
    // Written every frame while the script runs: a window publishes its own pointer state first.
    const Action& action = actions_.front();
    if (action.at) {
        platform::input::SetTouches({{0, *action.at}});
        platform::input::SetPointerPosition(*action.at);
    } else {
        platform::input::SetTouches({});
    }
}

}  // namespace longshot
