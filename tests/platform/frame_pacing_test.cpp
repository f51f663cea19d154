#include "platform/frame/frame_pacing.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using std::chrono::duration;
using std::chrono::steady_clock;

TEST(FramePacingTest, TheCapHoldsTheNextFrameBackUnlessVerticalSyncAlreadyDoes) {
    struct Case {
        int cap;
        double syncInterval;  // seconds, 0: no vertical sync
        double waitSeconds;   // after the frame's start; below 0: no wait
    };
    const Case cases[] = {
        {0, 0, -1},                // no cap, no sync: as fast as it goes
        {0, 1.0 / 60, -1},         // no cap: the display paces it
        {30, 0, 1.0 / 30},         //
        {60, 0, 1.0 / 60},         //
        {120, 0, 1.0 / 120},       //
        {144, 0, 1.0 / 144},       //
        {30, 1.0 / 60, 1.0 / 30},  // a cap below the display's rate holds every other refresh
        {60, 1.0 / 60, -1},        // the display already holds the loop to the cap
        {144, 1.0 / 60, -1},       // a cap above the display's rate is never reached
        {60, 1.0 / 144, 1.0 / 60},
    };
    const steady_clock::time_point start = steady_clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", sync " << c.syncInterval);
        const std::optional<steady_clock::time_point> next = NextFrameNotBefore(start, c.cap, c.syncInterval);
        if (c.waitSeconds < 0) {
            EXPECT_FALSE(next.has_value());
        } else {
            ASSERT_TRUE(next.has_value());
            EXPECT_NEAR(duration<double>(*next - start).count(), c.waitSeconds, 1e-9);
        }
    }
}

}  // namespace
}  // namespace platform
