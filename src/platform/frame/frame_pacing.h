#pragma once

#include <chrono>
#include <optional>

namespace platform {

// When a window's loop may start its next frame, given when this one started: at the start plus
// one frame of `targetFrameRate` when that cap is set (above 0) and vertical sync does not already
// hold the loop to it (its `syncInterval` in seconds, 0 without sync, shorter than 95% of the
// capped frame); else at once (none).
std::optional<std::chrono::steady_clock::time_point> NextFrameNotBefore(
    std::chrono::steady_clock::time_point start, int targetFrameRate, double syncInterval);

}  // namespace platform
