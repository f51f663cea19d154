#pragma once

#include <vector>

#include "platform/math/math.h"

// The platform's touch state for the current frame: the window (mouse, touch screen) or the test
// harness writes it during the frame's event phase; game code reads it. The run's: each run starts
// with no touches.
namespace platform::input {

struct TouchPoint {
    int fingerId = 0;
    Vec2 position{0};  // pixels, origin at the bottom-left corner
};

int touchCount();
const std::vector<TouchPoint>& touches();
// The pointer in pixels, origin bottom-left: the mouse, or the primary touch.
Vec2 pointerPosition();

void SetTouches(std::vector<TouchPoint> touches);
void SetPointerPosition(Vec2 position);

}  // namespace platform::input
