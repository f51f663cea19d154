/*
 * Paces a loop by turning a frame cap into a start time.
 */
#include "platform/frame/frame_pacing.h"

namespace platform {

std::optional<std::chrono::steady_clock::time_point> NextFrameNotBefore(
    std::chrono::steady_clock::time_point start, int targetFrameRate, double syncInterval) {
    // At a cap of 60 the limit is about 0.0158, so syncing every 0.0167 gives none.
    if (targetFrameRate <= 0 || syncInterval >= 0.95 / targetFrameRate) {
        return std::nullopt;
    }
    return start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(1.0 / targetFrameRate));
}

}  // namespace platform
