#pragma once

#include <vector>

// The keyboard and the mouse's right button and wheel, for the current frame: the window (or a test)
// adds what happened since the last frame, in the frame's input phase or before the frame, and
// game code reads it in that frame; it is emptied after the frame's drawing. The run's. (The left
// button is the pointer's touch, in touch_input.h.)
namespace platform::input {

// The keys that the game and the interface answer; others are not reported.
enum class Key { Escape, Tab, Enter, Space, Up, Down, Left, Right };

struct KeyPress {
    Key key = Key::Escape;
    bool shift = false;  // held with Shift (Shift+Tab goes back)
};

// The keys that went down this frame, in the order they did.
const std::vector<KeyPress>& keyPresses();
bool KeyPressed(Key key);
// Whether `key` went down this frame, taking it out of the frame's presses: a screen that answers
// a key takes it, so that nothing under it answers it too.
bool TakeKey(Key key);
// Presses of the right mouse button this frame.
int rightClicks();
// Wheel notches turned this frame: positive away from the player (up), negative towards.
int wheelSteps();

void PressKey(Key key, bool shift = false);
// Forgets this frame's desktop input (a replay puts the recorded one in its place).
void ClearDesktopInput();
void ClickRight(int clicks = 1);
void TurnWheel(int steps);

}  // namespace platform::input
