/*
 * Checks curve values at keys, between them and beyond both ends, and for curves with one key or
 * none.
 */
#include <gtest/gtest.h>

#include "platform/anim/animation_curve.h"

namespace platform::anim {
namespace {

TEST(AnimationCurveTest, EvaluatesAtBetweenAndOutsideItsKeys) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve shaped;  // leaves steeply, arrives flat, then a held plateau
    // A key is time, value, arriving slope and leaving slope. On a cubic Hermite segment the value
    // at 0.5 is 0.5 * 1 + 0.125 * 3 = 0.875, as expected below.
    shaped.keys = {{0, 0, 0, 3}, {1, 1, 0, 0}, {2, 1, 0, 0}};
    struct Case {
        const AnimationCurve* curve;
        float time;
        float value;
    };
    const Case cases[] = {
        {&linear, 0, 0},         {&linear, 1, 5},     {&linear, 2, 10},         {&linear, -1, 0},
        {&linear, 3, 10},        {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f}, {&ease, 1.02f, 1},
        {&shaped, 0.5f, 0.875f}, {&shaped, 1.5f, 1},  {&shaped, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << "at " << c.time;
    }
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0);
    AnimationCurve single;
    single.keys = {{1, 7, 0, 0}};
    EXPECT_EQ(single.Evaluate(0), 7);
    EXPECT_EQ(single.Evaluate(5), 7);
}

}  // namespace
}  // namespace platform::anim
