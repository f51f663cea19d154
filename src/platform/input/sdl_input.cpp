#include "platform/input/sdl_input.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

namespace platform::input {
namespace {

Vec2 FromWindowPoints(int x, int y, const WindowMetrics& m) {
    const float sx = static_cast<float>(m.drawableWidth) / static_cast<float>(std::max(m.windowWidth, 1));
    const float sy = static_cast<float>(m.drawableHeight) / static_cast<float>(std::max(m.windowHeight, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(m.drawableHeight) - static_cast<float>(y) * sy};
}

// Finger numbers are only unique on their own device.
int64_t FingerKey(const SDL_TouchFingerEvent& finger) {
    return finger.touchId * 1000003 + finger.fingerId;
}

Vec2 FromFractions(float x, float y, const WindowMetrics& m) {
    return {x * static_cast<float>(m.drawableWidth), (1 - y) * static_cast<float>(m.drawableHeight)};
}

}  // namespace

bool FeedPointerEvent(const SDL_Event& event, const WindowMetrics& metrics, PointerTracker& tracker) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                tracker.MouseMoved(FromWindowPoints(event.motion.x, event.motion.y, metrics));
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                tracker.MouseButton(event.type == SDL_MOUSEBUTTONDOWN,
                                    FromWindowPoints(event.button.x, event.button.y, metrics));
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
