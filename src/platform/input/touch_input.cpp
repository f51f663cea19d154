#include "platform/input/touch_input.h"

namespace platform::input {
namespace {
struct State {
    std::vector<TouchPoint> touches;
    Vec2 pointer{0};
};
State& state() {
    static State s;
    return s;
}
}  // namespace

int touchCount() {
    return static_cast<int>(state().touches.size());
}
const std::vector<TouchPoint>& touches() {
    return state().touches;
}
Vec2 pointerPosition() {
    return state().pointer;
}

void SetTouches(std::vector<TouchPoint> touches) {
    state().touches = std::move(touches);
    if (!state().touches.empty()) {
        state().pointer = state().touches.front().position;
    }
}

void SetPointerPosition(Vec2 position) {
    state().pointer = position;
}

}  // namespace platform::input
