/*
 * Checks that an animation event, given by name, runs the callback held for it at that moment, and
 * that a callback may be left empty.
 */
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "stage/AnimationEventCallback.h"

namespace longshot {
namespace {

TEST(AnimationEventCallbackTest, EachEventCallsItsCallbackWhenOneIsSet) {
    platform::Runtime runtime;
    auto* relay = runtime.scene().CreateObject("Tablet")->AddComponent<AnimationEventCallback>();
    std::vector<std::string> calls;
    relay->AnimationEndCallback = [&] { calls.push_back("end"); };
    relay->AnimationStateEndCallback = [&] { calls.push_back("state"); };
    // The result is true even for IdleEnd, whose callback is empty, so it does not tell whether
    // anything ran.
    for (const char* event : {"AnimationEnd", "IdleEnd", "StateEnd", "AnimationEnd"}) {
        EXPECT_TRUE(relay->CallOperation(event)) << event;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"end", "state", "end"}));  // IdleEnd has none set

    relay->AnimationEndCallback = nullptr;  // set later or cleared, it is read when the event comes
    relay->AnimationIdleEndCallback = [&] { calls.push_back("idle"); };
    relay->CallOperation("AnimationEnd");
    relay->CallOperation("IdleEnd");
    EXPECT_EQ(calls.back(), "idle");
    // Three calls from the loop plus "idle"; the cleared end callback added nothing.
    EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
}  // namespace longshot
