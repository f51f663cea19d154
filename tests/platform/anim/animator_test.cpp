#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/anim/animator_controller.h"
#include "platform/log/log.h"

namespace platform::anim {
namespace {

using testing_support::AnimFixture;
using testing_support::EventReceiver;

class AnimatorTest : public AnimFixture {
  protected:
    explicit AnimatorTest(const char* controller = "Animation/Test/Controller") { AddPerson(controller); }
    // A person with a head two levels down, an event receiver and an animator; the latest one is
    // the fixture's person.
    void AddPerson(const char* controller) {
        person = runtime.scene().CreateObject("Person");
        head = runtime.scene().CreateObject("Head", runtime.scene().CreateObject("Body", person));
        receiver = person->AddComponent<EventReceiver>();
        // Like a person's controller: an ended activity sets the state back to idle.
        receiver->Listen("StateEnd", [this] { animator->SetInteger("State", 0); });
        receiver->Listen("IdleEnd");
        receiver->Listen("Step");
        person->SetActive(false);  // fields first, then creation
        animator = person->AddComponent<Animator>();
        animator->controller.path = controller;
        person->SetActive(true);
    }
    // Moves the person along x at `speed` (metres per second) for `seconds`.
    void Move(double seconds, float speed) {
        const float frame = 1.0f / 60.0f;
        for (double t = 0; t + 1e-9 < seconds; t += frame) {
            person->transform().SetPosition(person->transform().position() + Vec3(speed * frame, 0, 0));
            runtime.Frame(frame);
        }
    }
    SceneObject* person = nullptr;
    SceneObject* head = nullptr;
    EventReceiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StateParameterAndTriggersChooseTheState) {
    StepSeconds(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetInteger("State", 1);  // the walk also needs its trigger
    StepSeconds(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("Walk");
    StepSeconds(0.1);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_TRUE(animator->isInTransition());
    StepSeconds(0.2);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(person->transform().localPosition().x, 2 * std::fmod(animator->currentStateTime(), 0.5),
                0.02);

    animator->SetInteger("State", 0);
    StepSeconds(0.05);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetInteger("State", 2);
    StepSeconds(0.05);
    EXPECT_EQ(animator->currentStateName(), "Smoke");
    StepSeconds(0.5);  // the clip ends, raises StateEnd, and the receiver goes back to idle
    EXPECT_EQ(receiver->Count("StateEnd"), 1);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetTrigger("Run");
    StepSeconds(0.02);
    EXPECT_EQ(animator->currentStateName(), "Run");
}

TEST_F(AnimatorTest, ATriggerNoTransitionCanTakeIsDroppedAndFiresNothingLater) {
    animator->SetTrigger("Walk");  // State is 0: the walk cannot start
    StepSeconds(0.1);
    animator->SetInteger("State", 1);
    StepSeconds(0.5);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, NamedEventsFireOncePerLoopAtTheirTimesAlsoUnderATimeScale) {
    StepSeconds(3.05);
    EXPECT_EQ(receiver->Count("IdleEnd"), 3);
    EXPECT_EQ(receiver->Count("Step"), 3);
    std::vector<double> idleEnds;
    for (size_t i = 0; i < receiver->names.size(); ++i) {
        if (receiver->names[i] == "IdleEnd") {
            idleEnds.push_back(receiver->times[i]);
        }
    }
    ASSERT_EQ(idleEnds.size(), 3u);
    for (int loop = 0; loop < 3; ++loop) {
        EXPECT_NEAR(idleEnds[static_cast<size_t>(loop)], loop + 1.0, 1.0 / 60.0 + 1e-6);
    }

    receiver->names.clear();
    runtime.time().timeScale = 0.25f;
    StepSeconds(4.0);  // one game second
    EXPECT_EQ(receiver->Count("IdleEnd"), 1);
    EXPECT_EQ(receiver->Count("Step"), 1);
}

TEST_F(AnimatorTest, ClipsPoseBodyPartsAndASwitchedOffAnimatorFreezesThem) {
    StepSeconds(0.5);
    EXPECT_NEAR(head->transform().localEulerAngles().y, 45, 1.0);
    animator->SetEnabled(false);
    const float frozen = head->transform().localEulerAngles().y;
    StepSeconds(1.0);
    EXPECT_EQ(head->transform().localEulerAngles().y, frozen);
    EXPECT_EQ(receiver->Count("IdleEnd"), 0);
}

TEST_F(AnimatorTest, ABrokenControllerIsRefusedWithItsFileAndPlace) {
    log::Capture capture;
    SceneObject* o = runtime.scene().CreateObject("Broken");
    o->SetActive(false);
    auto* broken = o->AddComponent<Animator>();
    broken->controller.path = "Animation/Test/BadController";
    o->SetActive(true);
    StepSeconds(0.1);
    EXPECT_EQ(broken->currentStateName(), "");
    EXPECT_TRUE(capture.Contains("Unsorted.json"));  // its clip's keys are out of order
    EXPECT_TRUE(capture.Contains("BadController.json at /transitions/0/from"));
    EXPECT_TRUE(capture.Contains("no parameter 'Speed'"));
}

// Every transition of this controller is instant, and "Run" plays faster as the person moves faster.
class TransitionChoiceTest : public AnimatorTest {
  protected:
    TransitionChoiceTest() : AnimatorTest("Animation/Test/Choices") {}
};

TEST_F(TransitionChoiceTest, AStateListedAmongTheSourcesOfItsOwnTransitionGoesOnUnlessItRestarts) {
    animator->SetInteger("State", 1);
    StepSeconds(2.5);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_NEAR(animator->currentStateTime(), 2.5, 0.02);
    EXPECT_EQ(receiver->Count("Step"), 3);  // at 0, 1 and 2 s into the walk

    animator->SetTrigger("Walk");  // the one transition that says it restarts the walk
    StepSeconds(0.1);
    EXPECT_NEAR(animator->currentStateTime(), 0.1, 0.02);
    EXPECT_EQ(receiver->Count("Step"), 4);
}

TEST_F(TransitionChoiceTest, ATriggerIsNotLostToATransitionThatNeedsNone) {
    struct Case {
        const char* what;
        int state;
        std::vector<const char*> triggers;
        int frames;
        const char* expected;
    };
    const Case cases[] = {
        {"State 2 leads to Smoke, listed first, in the same update", 2, {"Run"}, 1, "Run"},
        {"Smoke is taken first; Run waits for the next update", 0, {"Smoke", "Run"}, 2, "Run"},
        {"nothing leads from Idle with State 0 and no trigger", 0, {}, 3, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        animator->SetInteger("State", c.state);
        for (const char* trigger : c.triggers) {
            animator->SetTrigger(trigger);
        }
        for (int frame = 0; frame < c.frames; ++frame) {
            runtime.Frame(1.0f / 60.0f);
        }
        EXPECT_EQ(animator->currentStateName(), c.expected);

        AddPerson("Animation/Test/Choices");
    }
}

TEST_F(TransitionChoiceTest, ASpeedReferenceMakesPlaybackFollowTheMeasuredGroundSpeed) {
    animator->SetTrigger("Run");
    Move(0.5, 1);  // half the reference speed
    double before = animator->currentStateTime();
    Move(1.0, 1);
    EXPECT_NEAR(animator->currentStateTime() - before, 0.5, 0.02);
    EXPECT_NEAR(animator->groundSpeed(), 1, 0.02);

    Move(0.5, 0);  // the person stops: the cycle comes to rest
    before = animator->currentStateTime();
    Move(0.5, 0);
    EXPECT_LT(animator->currentStateTime() - before, 0.01);

    before = animator->currentStateTime();
    person->transform().SetPosition({100, 0, 0});  // a jump plays no faster than the limit
    runtime.Frame(1.0f / 60.0f);
    EXPECT_LE(animator->currentStateTime() - before, Animator::kMaxSpeedRate / 60.0 + 1e-6);
}

TEST(AnimatorControllerReading, StateNamesNestedVeryDeepAreRefusedWithoutCopyingThem) {
    // A million levels: copying such a value recursively would exhaust the stack.
    const size_t depth = 1'000'000;
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    for (const char* key : {"from", "to"}) {
        const Json json = Json::parse(R"({"states": [{"name": "A"}], "transitions": [{")" + std::string(key) +
                                      R"(": )" + nested + "}]}");
        ReadContext context("Deep.json");
        EXPECT_EQ(ReadController(json, context), nullptr) << key;
        ASSERT_FALSE(context.errors().empty());
        EXPECT_NE(context.errors().front().find(std::string("/transitions/0/") + key), std::string::npos)
            << context.errors().front();
    }
}

}  // namespace
}  // namespace platform::anim
