/*
 * Holds the touches and pointer that input sources write and the game reads. Nothing here clears
 * them between frames: they stay until the next SetTouches, which replaces the whole list.
 */
#include "platform/input/touch_input.h"

#include "platform/frame/run_local.h"

namespace platform::input {
namespace {
struct TouchState : RunLocal<TouchState> {
    std::vector<TouchPoint> touches;
    Vec2 pointer{0};
};
}  // namespace

int touchCount() {
    return static_cast<int>(TouchState::Get().touches.size());
}
const std::vector<TouchPoint>& touches() {
    return TouchState::Get().touches;
}
Vec2 pointerPosition() {
    return TouchState::Get().pointer;
}

void SetTouches(std::vector<TouchPoint> touches) {
    TouchState& state = TouchState::Get();
    state.touches = std::move(touches);
    // An empty list leaves the pointer at its last position. A writer with its own pointer
    // position must call SetPointerPosition afterwards, or the first touch overrides it.
    if (!state.touches.empty()) {
        state.pointer = state.touches.front().position;
    }
}

void SetPointerPosition(Vec2 position) {
    TouchState::Get().pointer = position;
}

}  // namespace platform::input
