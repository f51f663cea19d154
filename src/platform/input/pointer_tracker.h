#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/touch_input.h"
#include "platform/math/math.h"

namespace platform::input {

// Turns mouse and touch-screen events into the touch state. The left mouse button held is touch 0
// at the mouse position; every finger on a touch screen is a touch of its own, numbered with the
// lowest free finger id. The pointer follows the mouse, or the primary (oldest) touch. A touch that
// begins and ends between two frames is still seen for one frame. Positions are pixels with the
// origin at the bottom-left corner.
class PointerTracker {
  public:
    void MouseMoved(Vec2 position);
    void MouseButton(bool down, Vec2 position);
    // `finger` is the device's own number for the finger.
    void FingerDown(int64_t finger, Vec2 position);
    void FingerMoved(int64_t finger, Vec2 position);
    void FingerUp(int64_t finger);
    // Lifts every touch (the window lost the input focus and will not hear the releases).
    void ReleaseAll();

    // Writes the state for this frame into the platform's touch state.
    void Publish();

  private:
    struct Active {
        int64_t source;  // kMouse or the device's finger number
        TouchPoint point;
        bool released = false;
        bool published = false;
    };
    static constexpr int64_t kMouse = INT64_MIN;

    Active* Find(int64_t source);
    void Press(int64_t source, Vec2 position);
    void Move(int64_t source, Vec2 position);
    void Release(int64_t source);
    int LowestFreeFingerId() const;

    std::vector<Active> touches_;
    Vec2 pointer_{0};
};

}  // namespace platform::input
