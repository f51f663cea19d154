#pragma once

#include <cstdint>

namespace platform {

// The clocks of the game. Game time is frame time multiplied by the time scale; the fixed physics
// step is measured in game time too.
struct Time {
    float deltaTime = 0;          // game seconds of the current frame
    float unscaledDeltaTime = 0;  // real seconds of the current frame
    double time = 0;              // game seconds since start, at the start of this frame's hooks
    double unscaledTime = 0;
    float timeScale = 1;
    // Game time stands still (the game's pause): frames go on, for the interface, but no game
    // second passes, whatever the time scale, which is kept for when time runs again.
    bool stopped = false;
    float fixedDeltaTime = 0.02f;  // game seconds per physics step
    // Longest stretch of game time one frame may simulate, so that a stall does not snowball.
    float maximumDeltaTime = 1.0f / 3.0f;
    uint64_t frameCount = 0;
    int targetFrameRate = 60;  // 0 or less: as fast as the display allows
};

// The running game's clocks.
Time& GameTime();

// How long the screen may stay on without input.
enum class SleepTimeout { SystemSetting, NeverSleep };

}  // namespace platform
