#pragma once

#include <SDL2/SDL_events.h>

#include "platform/input/pointer_tracker.h"

namespace platform::input {

// The sizes that map SDL's coordinates to drawable pixels: mouse events come in window points,
// finger events as fractions of the window, both with the origin at the top left.
struct WindowMetrics {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
};

// Feeds one SDL mouse or finger event to the tracker (the right button and the wheel to the desktop
// input); returns whether it was one. Mouse events that SDL makes up from touches are left out,
// since the fingers arrive on their own.
bool FeedPointerEvent(const SDL_Event& event, const WindowMetrics& metrics, PointerTracker& tracker);
// Reports a key that went down to the desktop input when it is one the game answers.
void FeedKeyEvent(const SDL_KeyboardEvent& event);

}  // namespace platform::input
