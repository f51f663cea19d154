/*
 * Gives animation tests a runtime of their own to step by hand and a component that logs the
 * operations raised on it, so a test can check which events fired, how often and at what game
 * time.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame/runtime.h"
#include "platform/scene/template.h"

namespace platform::anim::testing_support {

// Records the named events that reach it as "<name>@<game time>".
class EventReceiver : public Component {
  public:
    std::vector<std::string> names;
    std::vector<double> times;

    void Listen(const std::string& name, std::function<void()> then = {}) {
        RegisterOperation(name, [this, name, then] {
            names.push_back(name);
            times.push_back(GameTime().time);
            if (then) {
                then();
            }
        });
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

class AnimFixture : public ::testing::Test {
  protected:
    AnimFixture() { resources::SetRoot(TEST_FIXTURES); }
    void StepSeconds(double seconds, float frame = 1.0f / 60.0f) {
        const double end = runtime.time().unscaledTime + seconds;
        // Counts unscaled time, so with a timeScale of 0.25 four seconds here make one game
        // second; the 1e-9 keeps rounding from adding a frame.
        while (runtime.time().unscaledTime + 1e-9 < end) {
            runtime.Frame(frame);
        }
    }
    Runtime runtime;
};

}  // namespace platform::anim::testing_support
