/*
 * Checks the timing and the poses of position, rotation and scale tweens against a runtime stepped
 * at 1/60 second a frame. MakeTween builds a position tween from x = 0 to x = 10, so X() reads as
 * ten times the progress, and StepTo moves game time to the moment a test wants to look at. The
 * last two tests cover the other kinds, by way of a separate target and by calling Process
 * directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/frame/runtime.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"

namespace longshot {
namespace {

using platform::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
// Differs from both the start and the end pose, so a tween that applies even its start pose too
// early is noticed.
const Vec3 kUntouched{7, 7, 7};

// Adds a tween of one kind, with its end pose at `end`, to the object it is given.
template <class Kind>
std::function<Tween*(platform::SceneObject&)> AddTween(Vec3 Kind::*endField, Vec3 end) {
    // Captures the field pointer and the end pose by value, so the returned function stays usable
    // after AddTween has returned. It hands back the base type, which lets tweens of different
    // kinds share one table.
    return [=](platform::SceneObject& on) -> Tween* {
        Kind* tween = on.AddComponent<Kind>();
        tween->*endField = end;
        return tween;
    };
}

class TweenTest : public ::testing::Test {
  protected:
    // A tween from x = 0 to x = 10 on an object that starts away from both.
    TweenPosition* MakeTween(TweenPlayType type, float playTime, float startDelay = 0, float playDelay = 0,
                             bool playAwake = true) {
        // `object` is replaced on each call, and X() reads the latest one.
        object = runtime.scene().CreateObject("Moved");
        object->transform().SetLocalPosition(kUntouched);
        object->SetActive(false);  // scene settings first, then creation
        auto* tween = object->AddComponent<TweenPosition>();
        tween->startPosition = {0, 0, 0};
        tween->endPosition = {10, 0, 0};
        tween->tweenPlayType = type;
        tween->playTime = playTime;
        tween->startDelay = startDelay;
        tween->playDelay = playDelay;
        tween->playAwake = playAwake;
        // The fields must be filled in before this line, because a tween that plays awake takes
        // them up once its object becomes active.
        object->SetActive(true);
        return tween;
    }
    float X() const { return object->transform().localPosition().x; }
    // Steps frames until `seconds` of game time have passed since the runtime started.
    void StepTo(double seconds) {
        // The small tolerance absorbs the rounding of summed frame times. Thirty frames may add up
        // to slightly less than 0.5, and an extra frame would then be run. The time scale must be
        // above 0, or the loop never ends.
        while (runtime.time().time + 1e-6 < seconds) {
            runtime.Frame(kFrame);
        }
    }
    platform::Runtime runtime;
    platform::SceneObject* object = nullptr;
};

TEST_F(TweenTest, ATweenThatDoesNotPlayAwakeStaysOffUntilPlay) {
    TweenPosition* tween = MakeTween(TweenPlayType::Once, 1, 0, 0, false);
    EXPECT_FALSE(tween->enabled());
    StepTo(0.5);
    EXPECT_EQ(object->transform().localPosition(), kUntouched);
    tween->Play();
    StepTo(1.0);
    // Play came at 0.5 s, so half of the one-second run is over. A frame moves x by about 0.17, so
    // 0.2 allows for one frame of difference.
    EXPECT_NEAR(X(), 5, 0.2);
}

TEST_F(TweenTest, OnceWaitsItsStartDelayRunsItsPlayTimeAndSwitchesOff) {
    TweenPosition* tween = MakeTween(TweenPlayType::Once, 2, 0.5f);
    // The object keeps its own pose during the delay; the start pose is not applied ahead of time.
    StepTo(0.5 - kFrame);
    EXPECT_EQ(object->transform().localPosition(), kUntouched);
    StepTo(1.5);
    EXPECT_NEAR(X(), 5, 0.2);
    // The run ends at 0.5 + 2 = 2.5 s. Looking two frames before and two frames after leaves room
    // for the frame on which it really stops.
    StepTo(2.5 - 2 * kFrame);
    EXPECT_LT(X(), 10);
    EXPECT_TRUE(tween->enabled());
    StepTo(2.5 + 2 * kFrame);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_FALSE(tween->enabled());
    StepTo(3);
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TweenTest, LoopRestartsTheFrameAfterItsEndOrAfterItsPlayDelay) {
    for (float playDelay : {0.0f, 1.0f}) {
        MakeTween(TweenPlayType::Loop, 1, 0, playDelay);
        // The exact comparison relies on the tween setting its end pose precisely. The object
        // begins at x = 7, so the loop cannot stop before the run.
        while (X() != 10) {
            runtime.Frame(kFrame);
        }
        const double end = runtime.time().time;
        runtime.Frame(kFrame);
        if (playDelay > 0) {
            // During the play delay the object rests at the end pose, so the first other value
            // marks the restart.
            while (X() == 10) {
                runtime.Frame(kFrame);
            }
            EXPECT_NEAR(runtime.time().time - end, 1.0 + kFrame, 1.5 * kFrame);  // held 1 s
        }
        EXPECT_NEAR(X(), 10 * kFrame, 0.01) << "the run starts again from the beginning";
        runtime.scene().DestroyImmediate(object);
    }
}

TEST_F(TweenTest, PingPongRunsBackToTheStartPoseAndForwardAgain) {
    // A play time above one second: the return leg must end at ratio 0 all the same.
    for (float playDelay : {0.0f, 0.5f}) {
        // Game time goes on from one round to the next, so the moments below are counted from
        // here.
        const double start = runtime.time().time;
        TweenPosition* tween = MakeTween(TweenPlayType::PingPong, 2, 0, playDelay);
        StepTo(start + 1);
        EXPECT_NEAR(X(), 5, 0.2);
        // With a delay of 0.5 the way out ends at 2, the return starts at 2.5 and is half done at
        // 3.5.
        StepTo(start + 2 + playDelay + 1);  // half way back
        EXPECT_NEAR(X(), 5, 0.2);
        EXPECT_TRUE(tween->reverse);
        StepTo(start + 4 + playDelay + 2 * kFrame);
        EXPECT_NEAR(X(), 0, 0.2);
        StepTo(start + 4 + 2 * playDelay + 1);  // forward again
        EXPECT_NEAR(X(), 5, 0.2);
        EXPECT_FALSE(tween->reverse);
        // Four legs of 2 s and four delays lie behind this point, so the fifth leg, a forward one,
        // is half done. At about 0.083 a frame, the wider tolerance of 0.5 covers some six frames.
        StepTo(start + 8 + 4 * playDelay + 1);  // and so on; each turn may lose a frame
        EXPECT_NEAR(X(), 5, 0.5);
        EXPECT_FALSE(tween->reverse);
        runtime.scene().DestroyImmediate(object);
    }
}

TEST_F(TweenTest, TweensRunOnGameTime) {
    runtime.time().timeScale = 0.5f;
    TweenPosition* tween = MakeTween(TweenPlayType::Once, 1);
    for (int frame = 0; frame < 90; ++frame) {
        runtime.Frame(kFrame);
    }
    EXPECT_NEAR(X(), 7.5, 0.2);  // 1.5 real seconds are 0.75 game seconds
    EXPECT_TRUE(tween->enabled());
}

TEST_F(TweenTest, ATweenWithATargetMovesTheTargetAndLeavesItsOwnObject) {
    // The defaults are the pose of a newly created object. A table entry therefore names only the
    // part its tween changes, and Pose{} is what the driver has to keep.
    struct Pose {
        Vec3 position{0};
        Vec3 euler{0};
        Vec3 scale{1};
    };
    using platform::SceneObject;
    const std::vector<std::pair<std::function<Tween*(SceneObject&)>, Pose>> kinds = {
        {AddTween(&TweenPosition::endPosition, {10, 0, 0}), {.position = {10, 0, 0}}},
        {AddTween(&TweenRotation::endEulerAngle, {0, 90, 0}), {.euler = {0, 90, 0}}},
        {AddTween(&TweenScale::endScale, Vec3(3)), {.scale = Vec3(3)}},
    };
    const auto expectPose = [](const SceneObject& o, const Pose& pose) {
        EXPECT_LT(glm::distance(o.transform().localPosition(), pose.position), 1e-3f) << o.name();
        EXPECT_LT(glm::distance(o.transform().localEulerAngles(), pose.euler), 1e-2f) << o.name();
        EXPECT_LT(glm::distance(o.transform().localScale(), pose.scale), 1e-3f) << o.name();
    };
    for (const auto& [addKind, end] : kinds) {
        SceneObject* driver = runtime.scene().CreateObject("Driver");
        SceneObject* driven = runtime.scene().CreateObject("Driven");
        Tween* tween = addKind(*driver);
        tween->target = driven;
        tween->playTime = 0.5f;
        // The target and the play time are set after the component was added to an active object,
        // so the run is started explicitly once both are in place.
        tween->Play();
        StepTo(runtime.time().time + 1);
        expectPose(*driven, end);
        expectPose(*driver, Pose{});
        runtime.scene().DestroyImmediate(driver);
        runtime.scene().DestroyImmediate(driven);
    }
}

TEST_F(TweenTest, RotationsAreInterpolatedAsPlainNumbersAndFactorsAreClamped) {
    platform::SceneObject* o = runtime.scene().CreateObject("Turned");
    o->SetActive(false);
    auto* turn = o->AddComponent<TweenRotation>();
    // As a rotation, 360 degrees is the same as 0, so blending orientations would show no turn at
    // all. Blending the numbers gives 180 at one half and 90 at one quarter.
    turn->endEulerAngle = {0, 360, 0};
    auto* grow = o->AddComponent<TweenScale>();
    grow->startScale = Vec3(1);
    grow->endScale = Vec3(2);
    // A curve that overshoots to 1.5 and dips below 0.
    grow->animationCurve.keys = {{0, -0.5f, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}};
    o->SetActive(true);

    turn->Process(0.5f);
    EXPECT_NEAR(o->transform().localEulerAngles().y, 180, 1e-3);
    turn->Process(0.25f);
    EXPECT_NEAR(o->transform().localEulerAngles().y, 90, 1e-3);
    // Process is called by hand here, without stepping frames. The curve yields 1.5 at its middle
    // key, which would give a scale of 2.5 if it were not clamped to 1; at time 0 it yields -0.5,
    // which would give 0.5 and is clamped to the start scale.
    grow->Process(grow->animationCurve.Evaluate(0.5f));
    EXPECT_EQ(o->transform().localScale(), Vec3(2));
    grow->Process(grow->animationCurve.Evaluate(0));
    EXPECT_EQ(o->transform().localScale(), Vec3(1));
}

}  // namespace
}  // namespace longshot
