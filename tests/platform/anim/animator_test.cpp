#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/log/log.h"

namespace platform::anim {
namespace {

using testing_support::AnimFixture;
using testing_support::EventReceiver;

class AnimatorTest : public AnimFixture {
  protected:
    AnimatorTest() {
        person = runtime.scene().CreateObject("Person");
        head = runtime.scene().CreateObject("Head", runtime.scene().CreateObject("Body", person));
        receiver = person->AddComponent<EventReceiver>();
        // Like a person's controller: an ended activity sets the state back to idle.
        receiver->Listen("StateEnd", [this] { animator->SetInteger("State", 0); });
        receiver->Listen("IdleEnd");
        receiver->Listen("Step");
        person->SetActive(false);  // fields first, then creation
        animator = person->AddComponent<Animator>();
        animator->controller.path = "Animation/Test/Controller";
        person->SetActive(true);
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

}  // namespace
}  // namespace platform::anim
