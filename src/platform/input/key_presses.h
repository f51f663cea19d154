#pragma once

// Keys pressed this frame: the window reports them in the events phase, game code asks during the
// frame's hooks, and they are forgotten as the frame draws. The run's.
namespace platform::input {

enum class Key { Escape };

bool KeyPressed(Key key);
void PressKey(Key key);

}  // namespace platform::input
