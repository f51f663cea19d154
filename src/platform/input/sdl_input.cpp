/*
 * Translates SDL events into the platform's input: left button and fingers go to the pointer
 * tracker, while right clicks, wheel and keys go to the desktop input. Positions are converted on
 * the way from SDL's top-left origin to drawable pixels counted from the bottom left. The metrics
 * come with each call, so they must be those of the window at that moment.
 */
#include "platform/input/sdl_input.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include <optional>

#include "platform/input/desktop_input.h"

namespace platform::input {
namespace {

// Scales points to pixels, then flips y. In an 800x600 window with a 1600x1200 drawable, (100, 50)
// becomes (200, 1100). The lower bound of 1 avoids dividing by zero when the window has no size.
Vec2 FromWindowPoints(int x, int y, const WindowMetrics& m) {
    const float sx = static_cast<float>(m.drawableWidth) / static_cast<float>(std::max(m.windowWidth, 1));
    const float sy = static_cast<float>(m.drawableHeight) / static_cast<float>(std::max(m.windowHeight, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(m.drawableHeight) - static_cast<float>(y) * sy};
}

// Finger numbers are only unique on their own device.
int64_t FingerKey(const SDL_TouchFingerEvent& finger) {
    // Finger 5 gives 1000008 on device 1 and 2000011 on device 2. Down, motion and up must use the
    // same key, or the tracker would not find the touch.
    return finger.touchId * 1000003 + finger.fingerId;
}

// With a 1600x1200 drawable, (0.25, 0.25) becomes (400, 900).
Vec2 FromFractions(float x, float y, const WindowMetrics& m) {
    return {x * static_cast<float>(m.drawableWidth), (1 - y) * static_cast<float>(m.drawableHeight)};
}

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Neither the event's type nor its repeat flag is looked at, so the caller must pass key-down
// events only, and each one passed counts as a press.
void FeedKeyEvent(const SDL_KeyboardEvent& event) {
    if (const std::optional<Key> key = KeyOf(event.keysym.sym)) {
        PressKey(*key, (event.keysym.mod & KMOD_SHIFT) != 0);
    }
}

bool FeedPointerEvent(const SDL_Event& event, const WindowMetrics& metrics, PointerTracker& tracker) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Letting these through would move the pointer and, for buttons, add a second touch
            // beside the finger's own. They still return true, as do other pointer events that
            // have no effect.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                tracker.MouseMoved(FromWindowPoints(event.motion.x, event.motion.y, metrics));
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            if (event.button.button == SDL_BUTTON_LEFT) {
                tracker.MouseButton(event.type == SDL_MOUSEBUTTONDOWN,
                                    FromWindowPoints(event.button.x, event.button.y, metrics));
            } else if (event.button.button == SDL_BUTTON_RIGHT && event.type == SDL_MOUSEBUTTONDOWN) {
                ClickRight();
            }
            return true;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID && event.wheel.y != 0) {
                // A flipped direction means SDL reports the opposite sign, so -1 becomes 1 and up
                // stays positive. Purely horizontal scrolling has y at 0 and is skipped.
                TurnWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
            }
            return true;
        case SDL_FINGERDOWN:
            tracker.FingerDown(FingerKey(event.tfinger),
                               FromFractions(event.tfinger.x, event.tfinger.y, metrics));
            return true;
        case SDL_FINGERMOTION:
            tracker.FingerMoved(FingerKey(event.tfinger),
                                FromFractions(event.tfinger.x, event.tfinger.y, metrics));
            return true;
        case SDL_FINGERUP:
            tracker.FingerUp(FingerKey(event.tfinger));
            return true;
        default:
            return false;
    }
}

}  // namespace platform::input
