/*
 * Pins down the order in which a Runtime's Frame calls systems, component hooks and routines.
 * Components and systems append words to the shared list behind Calls(), and each test compares
 * that list, or values its systems collect, with what the frames should have produced. Objects are
 * set up through the scene first, then Frame is called with chosen lengths, so how many fixed
 * steps fall due can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/recorder.h"

namespace platform {
namespace {

using testing_support::AddRecorder;
using testing_support::Calls;
using testing_support::Recorder;

class HooksTest : public ::testing::Test {
  protected:
    // The list outlives a single test, so what an earlier one left has to go first.
    void SetUp() override { Calls().clear(); }
    Runtime runtime;
    // This reference is taken from the runtime, so it must stay declared after it.
    Scene& scene = runtime.scene();
};

TEST_F(HooksTest, EveryFrameHookRunsBeforeAnyLateHook) {
    AddRecorder(*scene.CreateObject("a"), "a");
    AddRecorder(*scene.CreateObject("b"), "b");
    runtime.Frame(0.016f);
    runtime.Frame(0.016f);
    // Creation is recorded as the component is added, before any frame. All the starts come before
    // the first frame hook, and the second frame has none.
    const std::vector<std::string> expected{"a.created", "b.created", "a.started", "b.started",
                                            "a.frame",   "b.frame",   "a.late",    "b.late",
                                            "a.frame",   "b.frame",   "a.late",    "b.late"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(HooksTest, StartComesBeforeTheFirstFrameOfAComponentAddedMidFrame) {
    struct Spawner : Component {
        void OnFrame() override {
            // The spawner's hook runs again in the second frame; without the flag it would add
            // another recorder and spoil the expected list.
            if (!done) {
                done = true;
                AddRecorder(*CreateObject("late"), "late");
            }
        }
        bool done = false;
    };
    scene.CreateObject("spawner")->AddComponent<Spawner>();
    runtime.Frame(0.016f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"late.created"});  // no frame hook before its start
    runtime.Frame(0.016f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"late.created", "late.started", "late.frame", "late.late"}));
}

TEST_F(HooksTest, DisabledComponentsAndInactiveObjectsGetNoFrameHooks) {
    SceneObject* o = scene.CreateObject("o");
    Recorder* r = AddRecorder(*o, "r");
    r->SetEnabled(false);
    runtime.Frame(0.016f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"r.created"});  // created, not started while disabled
    r->SetEnabled(true);
    // The component is enabled again but its object is now inactive, so it still may not start.
    // Its start waits for the first frame in which both conditions hold.
    o->SetActive(false);
    runtime.Frame(0.016f);
    EXPECT_EQ(Calls().size(), 1u);
    o->SetActive(true);
    runtime.Frame(0.016f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.created", "r.started", "r.frame", "r.late"}));
}

TEST_F(HooksTest, FixedStepsFollowScaledTime) {
    int steps = 0;
    runtime.AddSystem(FramePhase::Physics, [&](float dt) {
        ++steps;
        // A physics system is handed the fixed step, not the length of the frame.
        EXPECT_FLOAT_EQ(dt, 0.002f);
    });
    runtime.time().timeScale = 0.05f;
    runtime.time().fixedDeltaTime = 0.002f;
    // Each frame adds 1/60 * 0.05, about 0.00083 game seconds, so a step falls due only every two
    // or three frames and the remainder has to carry over.
    for (int i = 0; i < 60; ++i) {
        runtime.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(steps, 25);  // 0.05 game seconds per real second, 0.002 each
    EXPECT_NEAR(runtime.time().time, 0.05, 1e-6);
    EXPECT_NEAR(runtime.time().unscaledTime, 1.0, 1e-5);
}

TEST_F(HooksTest, EachFixedStepKnowsItsShareOfTheTimeLeftToSimulate) {
    std::vector<float> shares;
    runtime.AddSystem(FramePhase::Physics, [&](float) { shares.push_back(runtime.fixedStepShare()); });
    runtime.time().fixedDeltaTime = 0.02f;
    for (int i = 0; i < 3; ++i) {
        // The first frame leaves 0.01 unsimulated, which makes 0.04 in the second. That one leaves
        // nothing, so the third repeats the first and four steps run in all.
        runtime.Frame(0.03f);
        EXPECT_EQ(runtime.fixedStepShare(), 1) << "between steps";
    }
    // 0.03 left: the step covers two thirds; then 0.04: a half, then all of the last 0.02.
    const std::vector<float> expected{2.0f / 3, 0.5f, 1, 2.0f / 3};
    // Stops here if the counts differ, since the loop below indexes both lists.
    ASSERT_EQ(shares.size(), expected.size());
    for (size_t i = 0; i < shares.size(); ++i) {
        EXPECT_NEAR(shares[i], expected[i], 1e-4f) << "step " << i;
    }
}

// The text is taken by value because the coroutine outlives the call that starts it; a reference
// to the caller's temporary would dangle once the routine resumes.
Routine Record(WaitKind kind, std::string what) {
    if (kind == WaitKind::NextFrame) {
        co_await WaitFrame();
    } else if (kind == WaitKind::EndOfFrame) {
        co_await WaitEndOfFrame();
    } else {
        // The wait is far shorter than the 0.02 s frames of the test below, so it is over by the
        // next frame.
        co_await WaitSeconds(0.001);
    }
    Calls().push_back(what);
}

TEST_F(HooksTest, AFrameRunsItsPhasesHooksAndRoutinesInTheDeclaredOrder) {
    // Frame 1 starts the probe's routines, frame 2 resumes them and destroys the probe, frame 3 is
    // shorter than a fixed step.
    struct Probe : Component {
        void OnStarted() override { Calls().push_back("started"); }
        void OnFrame() override {
            Calls().push_back("frame");
            // Only the first frame starts these two. Both resume in the second frame, after its
            // frame hooks and before its late hooks.
            if (++frames == 1) {
                StartRoutine(Record(WaitKind::NextFrame, "next frame"));
                StartRoutine(Record(WaitKind::Seconds, "seconds"));
            }
        }
        void OnLateFrame() override {
            Calls().push_back("late");
            // Started in each late hook, this one resumes in the same frame, once drawing is done.
            StartRoutine(Record(WaitKind::EndOfFrame, "end of frame"));
            if (frames == 2) {
                // Destruction waits for the frame to finish: "draw" and "end of frame" are still
                // recorded before "destroyed".
                Destroy(&sceneObject());
            }
        }
        void OnDestroyed() override { Calls().push_back("destroyed"); }
        int frames = 0;
    };
    scene.CreateObject("probe")->AddComponent<Probe>();
    // Listed in the reverse of the order they run in, so running them as they were added would
    // fail.
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Draw, "draw"},
        {FramePhase::Poses, "poses"},
        {FramePhase::Physics, "physics"},
        {FramePhase::Animation, "animation"},
        {FramePhase::Navigation, "navigation"},
        {FramePhase::Events, "events"},
        {FramePhase::Input, "input"},
    };
    for (const auto& [phase, name] : phases) {
        runtime.AddSystem(phase, [name](float) { Calls().push_back(name); });
    }
    runtime.time().fixedDeltaTime = 0.02f;
    // The first two frames each hold exactly one fixed step of 0.02; the last holds half a step,
    // so physics is skipped.
    for (float frame : {0.02f, 0.02f, 0.01f}) {
        runtime.Frame(frame);
    }
    const std::vector<std::string> expected{
        // frame 1: the phases run in their own order, not in the order they were added
        "input", "events", "navigation", "animation", "physics", "poses", "started", "frame", "late", "draw",
        "end of frame",
        // frame 2
        "input", "events", "navigation", "animation", "physics", "poses", "frame", "next frame", "seconds",
        "late", "draw", "end of frame", "destroyed",
        // frame 3: no fixed step fell due, yet the simulation takes the frame's poses
        "input", "events", "navigation", "animation", "poses", "draw"};
    EXPECT_EQ(Calls(), expected);
}

}  // namespace
}  // namespace platform
