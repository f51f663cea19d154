/*
 * Puts the in-game HUD through its timer, its pages and its edge panning inside the running game.
 * The fixture stops in the lobby and calls the HUD step directly, so the timer test feeds it times
 * of its own, while the other two tests enter play first. Calls within a test build on each other:
 * whether a time starts the warning depends on the time shown before it.
 */
#include <gtest/gtest.h>

#include "e2e/game_test.h"
#include "platform/anim/animation.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"

namespace longshot::testing_support {
namespace {

class HudTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_NE(StageInLobby(), nullptr);
        hud = UIManager::instance()->GetUIStep<UIStep_InGame>(GameStep::InGame);
        ASSERT_NE(hud, nullptr);
    }
    bool Warning() const { return hud->timeText->GetComponent<platform::anim::Animation>()->isPlaying(); }

    UIStep_InGame* hud = nullptr;
};

TEST_F(HudTest, TheTimerShowsMinutesSecondsAndHundredthsAndWarnsOnceBelowTenSeconds) {
    // Hundredths are cut, not rounded: 9.999 shows 99 and does not carry into 10 seconds. Seconds
    // and hundredths keep two digits, minutes do not.
    const std::pair<float, const char*> texts[] = {{75.5f, "1:15:50"}, {9.999f, "0:09:99"}, {0, "0:00:00"}};
    for (const auto& [time, shown] : texts) {
        hud->SetTimeText(time);
        EXPECT_EQ(hud->timeText->text, shown);
    }
    hud->SetTimeText(60);  // the timer went up: a new stage
    EXPECT_FALSE(Warning());
    hud->SetTimeText(10.5f);
    EXPECT_FALSE(Warning());
    // Ten itself already warns, while 10.5 did not.
    hud->SetTimeText(10);
    EXPECT_TRUE(Warning());
    // Stopped by hand, so that a second start by the next call would show as playing.
    hud->timeText->GetComponent<platform::anim::Animation>()->Stop();
    hud->SetTimeText(9);  // still below: it does not start again
    EXPECT_FALSE(Warning());

    hud->SetTimeText(10);
    hud->timeText->GetComponent<platform::anim::Animation>()->Play();
    game->StepFrames(10);  // the clip has turned the timer red and large
    // Stopping the clip is not enough: the colour and scale it left behind must go back to white
    // and 1.
    hud->SetTimeText(90);  // a new stage's full clock
    EXPECT_FALSE(Warning());
    EXPECT_EQ(hud->timeText->color, (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(hud->timeText->transform().localScale(), platform::Vec3(1));
}

TEST_F(HudTest, ThePagesFollowTheSniperStateAndTheDragIndicatorTheFinger) {
    GameManager::instance()->InGame();
    GameManager::instance()->ChangeSniperState(SniperState::Scope);
    EXPECT_FALSE(hud->crosshairPage->activeSelf());
    EXPECT_TRUE(hud->scopePage->activeSelf());
    EXPECT_TRUE(hud->zoomOutButton->sceneObject().activeSelf());
    GameManager::instance()->ChangeSniperState(SniperState::Crosshair);
    EXPECT_TRUE(hud->crosshairPage->activeSelf());
    EXPECT_FALSE(hud->scopePage->activeSelf());
    EXPECT_FALSE(hud->zoomOutButton->sceneObject().activeSelf());

    hud->SetMoveUI(true);
    EXPECT_FALSE(hud->zoomIn->sceneObject().activeSelf());
    EXPECT_TRUE(hud->moveImage->sceneObject().activeSelf());
    hud->SetMoveUI(false);
    EXPECT_TRUE(hud->zoomIn->sceneObject().activeSelf());
}

TEST_F(HudTest, EdgesPanTheRifleSixPixelsAFrameWithTheViewsSensitivity) {
    GameManager& gm = *GameManager::instance();
    gm.InGame();
    gm.ChangeSniperState(SniperState::Scope);
    PlayerController& rifle = *gm.CurrentStage()->PlayerController();
    game->StepFrames(60);
    hud->leftEdge->PointerEnterCallback();
    const float yaw = rifle.transform().localEulerAngles().y;
    game->StepFrames(1);
    // The remainder folds a turn across 0 degrees: from 359.8 to 0.4 the raw difference is -359.4,
    // the folded one 0.6.
    EXPECT_NEAR(std::remainder(rifle.endLocalEulerAngle.y - yaw, 360.0f), -6 * rifle.zoomDPI, 1e-3f);
    hud->rightEdge->PointerEnterCallback();  // both held: the right edge decides
    const float both = rifle.transform().localEulerAngles().y;
    game->StepFrames(1);
    EXPECT_NEAR(std::remainder(rifle.endLocalEulerAngle.y - both, 360.0f), 6 * rifle.zoomDPI, 1e-3f);
}

}  // namespace
}  // namespace longshot::testing_support
