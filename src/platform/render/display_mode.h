#pragma once

namespace platform::render {

// How the window shows the game. The run's wanted mode: the game sets it (the player's settings),
// the window follows it at the start of every frame and writes its own switches (F11) back.
struct DisplayMode {
    bool fullscreen = false;
    bool verticalSync = true;

    bool operator==(const DisplayMode&) const = default;
};

DisplayMode& WantedDisplayMode();

}  // namespace platform::render
