/*
 * Checks when a routine started on a component runs, waits, resumes and ends. The routines leave
 * marks in a log, a counter or a flag, and the fixture steps the runtime in frames of 1/60 s, so
 * waiting time can be counted in frames. StartRoutine itself runs the code up to the first wait;
 * the frames after it do the rest, as long as the owner's object stays active and nobody stops the
 * handle.
 */
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/recorder.h"

namespace platform {
namespace {

using testing_support::Calls;

struct Owner : Component {};

// The log's size tells how far the routine got: 1 after the start, 2 after the first wait, 3 at
// the end. It is held by reference, so the caller's vector must outlive the routine.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await WaitFrame();
    log.push_back("next frame");
    co_await WaitSeconds(1.0);
    log.push_back("after a second");
}

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override { Calls().clear(); }
    Owner* MakeOwner(SceneObject* parent = nullptr) {
        return runtime.scene().CreateObject("owner", parent)->AddComponent<Owner>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.Frame(1.0f / 60.0f);
        }
    }
    Runtime runtime;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesEachFrame) {
    std::vector<std::string> log;
    Owner* owner = MakeOwner();
    RoutineHandle handle = owner->StartRoutine(Steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(log.back(), "next frame");
    // The one-second wait began in frame 1. Frames 2 to 60 add 59/60 s, which is not enough; the
    // next one completes the second.
    Frames(59);
    EXPECT_EQ(log.size(), 2u);
    Frames(1);
    EXPECT_EQ(log.back(), "after a second");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, SecondsAreGameSecondsUnderTheTimeScale) {
    Owner* owner = MakeOwner();
    int framesWaited = -1;
    // The references come in as parameters because a coroutine lambda's captures live in the
    // lambda object, not in the coroutine's own frame.
    auto wait = [](Runtime& rt, int& out) -> Routine {
        const uint64_t start = rt.time().frameCount;
        co_await WaitSeconds(1.0);
        out = static_cast<int>(rt.time().frameCount - start);
    };
    // Each frame now advances game time by 0.05 / 60 = 1/1200 s, so a one-second wait takes 1200
    // frames.
    runtime.time().timeScale = 0.05f;
    owner->StartRoutine(wait(runtime, framesWaited));
    Frames(1199);
    EXPECT_EQ(framesWaited, -1);
    Frames(1);
    EXPECT_EQ(framesWaited, 1200);  // 20 s of frames at 1/60
}

TEST_F(RoutineTest, EndsWithItsObjectButNotWhenOnlyDisabled) {
    struct Case {
        const char* name;
        std::function<void(Owner&, Runtime&)> act;
        bool keepsRunning;
        // Size of the log after one frame: 1 if the routine ended at its first wait, 2 if it
        // resumed once.
        size_t stepsAfterAFrame;
    };
    const Case cases[] = {
        {"disabled", [](Owner& o, Runtime&) { o.SetEnabled(false); }, true, 2},
        {"deactivated", [](Owner& o, Runtime&) { o.sceneObject().SetActive(false); }, false, 1},
        {"parent deactivated", [](Owner& o, Runtime&) { o.sceneObject().parent()->SetActive(false); }, false,
         1},
        // Deferred destruction happens at the end of the frame, so the routine still resumes once.
        {"destroyed", [](Owner& o, Runtime& rt) { rt.scene().Destroy(&o.sceneObject()); }, false, 2},
        {"destroyed at once", [](Owner& o, Runtime& rt) { rt.scene().DestroyImmediate(&o.sceneObject()); },
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Owner* owner = MakeOwner(runtime.scene().CreateObject("parent"));
        RoutineHandle handle = owner->StartRoutine(Steps(log));
        // The routine is waiting in WaitFrame at this point, so the frame below shows whether it
        // still resumes.
        c.act(*owner, runtime);
        Frames(1);
        // The handle can be asked even after the owner is destroyed. The owner pointer is used
        // again only in the case that keeps running.
        EXPECT_EQ(handle.IsRunning(), c.keepsRunning);
        EXPECT_EQ(log.size(), c.stepsAfterAFrame);
        if (c.keepsRunning) {
            owner->sceneObject().SetActive(false);  // reactivation does not bring a routine back
            owner->sceneObject().SetActive(true);
            // Two seconds of frames, twice the pending wait, so a routine still alive would have
            // logged its third step.
            Frames(120);
            EXPECT_EQ(log.size(), 2u);
        }
    }
}

TEST_F(RoutineTest, StopsThroughItsHandleAndFromInside) {
    std::vector<std::string> log;
    Owner* owner = MakeOwner();
    RoutineHandle handle = owner->StartRoutine(Steps(log));
    handle.Stop();
    Frames(100);
    EXPECT_EQ(log.size(), 1u);

    // A routine that deactivates its own object ends at that wait point, without crashing.
    auto selfStop = [](Owner& o, int& after) -> Routine {
        co_await WaitFrame();
        // Deactivation does not cut the routine off in mid-step: the increment below still runs,
        // and the next wait is where it ends, leaving after at 1.
        o.sceneObject().SetActive(false);
        ++after;
        co_await WaitFrame();
        ++after;
    };
    int after = 0;
    Owner* other = MakeOwner();
    other->StartRoutine(selfStop(*other, after));
    Frames(3);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, WaitsResumeAtTheirPlaceInTheFrame) {
    struct Probe : Component {
        void OnFrame() override { Calls().push_back("frame"); }
        void OnLateFrame() override { Calls().push_back("late"); }
    };
    SceneObject* o = runtime.scene().CreateObject("probe");
    Probe* probe = o->AddComponent<Probe>();
    runtime.AddSystem(FramePhase::Draw, [](float) { Calls().push_back("draw"); });
    // Runs one frame and drops its entries, so the log holds just the frame in which the routine
    // resumes.
    Frames(1);
    Calls().clear();
    auto waits = []() -> Routine {
        co_await WaitFrame();
        Calls().push_back("next frame");
        co_await WaitEndOfFrame();
        Calls().push_back("end of frame");
    };
    probe->StartRoutine(waits());
    Frames(1);
    // WaitFrame resumes between OnFrame and OnLateFrame, and WaitEndOfFrame after the Draw phase
    // of the same frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"frame", "next frame", "late", "draw", "end of frame"}));
}

TEST_F(RoutineTest, WaitUntilAndDelayedOperations) {
    Owner* owner = MakeOwner();
    bool flag = false;
    bool resumed = false;
    auto until = [](bool& f, bool& r) -> Routine {
        co_await WaitUntil([&f] { return f; });
        r = true;
    };
    owner->StartRoutine(until(flag, resumed));
    Frames(5);
    EXPECT_FALSE(resumed);
    flag = true;
    Frames(1);
    EXPECT_TRUE(resumed);

    int calls = 0;
    owner->RegisterOperation("Retry", [&] { ++calls; });
    owner->CallOperationAfter("Retry", 0.5f);
    // Half a second is 30 frames, so the call is not yet due after 29.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(owner->CallOperation("Missing"));
}

}  // namespace
}  // namespace platform
