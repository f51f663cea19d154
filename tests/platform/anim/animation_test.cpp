/*
 * Plays clips on a panel that carries a graphic and an event receiver, then steps the runtime and
 * checks pose, playing state and end events. The constructor sets the panel up afresh for each
 * test, with a default clip and one more that is played by name.
 */
#include "platform/anim/animation.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/log/log.h"
#include "platform/ui/graphic.h"

namespace platform::anim {
namespace {

using testing_support::AnimFixture;
using testing_support::EventReceiver;

class AnimationTest : public AnimFixture {
  protected:
    AnimationTest() {
        panel = runtime.scene().CreateObject("Panel");
        graphic = panel->AddComponent<ui::Graphic>();
        receiver = panel->AddComponent<EventReceiver>();
        receiver->Listen("AnimationEnd");
        // Inactive while the Animation is added, so that both clip paths are set before it becomes
        // active.
        panel->SetActive(false);
        animation = panel->AddComponent<Animation>();
        animation->clip.path = "Animation/Test/Blink";
        animation->clips = {{"Animation/Test/Panel_Hide"}};
        panel->SetActive(true);
    }
    SceneObject* panel = nullptr;
    ui::Graphic* graphic = nullptr;
    EventReceiver* receiver = nullptr;
    Animation* animation = nullptr;
};

TEST_F(AnimationTest, AClipPlayedByNameRunsToItsEndOnceAndRaisesItsEndEvent) {
    ASSERT_TRUE(animation->Play("UI_Panel_Hide"));
    // Half of a 0.5 s clip: y is about halfway to -100, and the tolerance covers a frame's
    // movement.
    StepSeconds(0.25);
    EXPECT_TRUE(animation->IsPlaying("UI_Panel_Hide"));
    EXPECT_NEAR(panel->transform().localPosition().y, -50, 5);
    EXPECT_EQ(receiver->Count("AnimationEnd"), 0);
    StepSeconds(1.0);
    EXPECT_EQ(receiver->Count("AnimationEnd"), 1);
    EXPECT_NEAR(receiver->times.front(), 0.5, 1.0 / 60.0 + 1e-6);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, -100);  // the last pose stays
    EXPECT_FLOAT_EQ(graphic->color.a, 0);

    ASSERT_TRUE(animation->Play("UI_Panel_Hide"));  // again from the start
    StepSeconds(0.6);
    EXPECT_EQ(receiver->Count("AnimationEnd"), 2);
}

TEST_F(AnimationTest, TheDefaultClipLoopsUntilStoppedAndTheStoppedPoseStays) {
    ASSERT_TRUE(animation->Play());
    StepSeconds(1.1);
    EXPECT_TRUE(animation->isPlaying());
    animation->Stop();
    const float x = panel->transform().localScale().x;
    // A scale above 1 shows that the clip had moved the panel; without it the equality below would
    // also hold for a panel never animated.
    EXPECT_GT(x, 1.0f);
    StepSeconds(0.3);
    EXPECT_EQ(panel->transform().localScale().x, x);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, AnUnknownClipNameIsReported) {
    log::Capture capture;
    EXPECT_FALSE(animation->Play("UI_Nothing"));
    EXPECT_TRUE(capture.Contains("no clip 'UI_Nothing'"));
}

}  // namespace
}  // namespace platform::anim
