/*
 * Plays whole shots in stage 1 by touch, from panning and zooming to the bullet's effect on the
 * stage. The set-up enters play and keeps the stage and its rifle for the inherited touch helpers.
 * The shooting tests follow one order: zoom in, aim, tap, then step frames until the outcome
 * shows.
 */
#include <gtest/gtest.h>

#include "e2e/touch_game_test.h"

namespace longshot::testing_support {
namespace {

// Plays stage 1 with real touches: the player drags to aim, presses the zoom-in button and taps.
class PlayTest : public TouchGameTest {
  protected:
    void SetUp() override {
        TouchGameTest::SetUp();
        stage = StageInLobby();
        ASSERT_NE(stage, nullptr);
        GameManager::instance()->InGame();
        rifle = stage->PlayerController();
        game->StepFrames(10);
    }
};

TEST_F(PlayTest, DraggingPansTheRifleAndTheZoomButtonRaisesTheScope) {
    const float yaw = rifle->transform().localEulerAngles().y;
    Drag(kView, kView + platform::Vec2(200, 0), 10);
    game->StepFrames(30);
    // The remainder keeps the turn between -180 and 180 degrees, so a pan to the right stays
    // positive when the yaw wraps past 360.
    EXPECT_GT(std::remainder(rifle->transform().localEulerAngles().y - yaw, 360.0f), 5);
    ZoomIn();
    EXPECT_EQ(GameManager::instance()->SniperState(), SniperState::Scope);
    EXPECT_NEAR(rifle->PlayerCamera()->fieldOfView, rifle->zoomFovValue, 0.05f);
}

TEST_F(PlayTest, ATapThatKillsTheOnlyTargetPlaysTheBulletCameraAndClearsTheStage) {
    ASSERT_EQ(GameManager::instance()->targetList.size(), 1u);
    NPCController* target = Freeze(0);
    ASSERT_NE(target, nullptr);
    ZoomIn();
    AimAt(Chest(*target));
    Tap(kView);
    EXPECT_FLOAT_EQ(game->runtime().time().timeScale, 0.05f);
    EXPECT_TRUE(GameManager::instance()->actionCamera->sceneObject().activeSelf());
    // The tap only launches the bullet; the death comes when it arrives, and the result later
    // still, so each has its own wait.
    ASSERT_TRUE(game->StepUntil([&] { return target->IsDead(); }, 60 * 60));
    ASSERT_TRUE(game->StepUntil([&] { return GameManager::instance()->currentGameStep == GameStep::Result; },
                                60 * 60));
    EXPECT_TRUE(GameManager::instance()->gameResult);
    EXPECT_FLOAT_EQ(game->runtime().time().timeScale, 1.0f);
}

TEST_F(PlayTest, AShotThatKillsACivilianFailsTheStage) {
    // Here -1 asks for somebody who is not a target, where 0 is the first target.
    NPCController* civilian = Freeze(-1);
    ASSERT_NE(civilian, nullptr);
    ZoomIn();
    AimAt(Chest(*civilian));
    Tap(kView);
    ASSERT_TRUE(game->StepUntil([&] { return civilian->IsDead(); }, 60 * 5));
    // No further wait: a civilian's death brings the result at once.
    EXPECT_EQ(GameManager::instance()->currentGameStep, GameStep::Result);
    EXPECT_FALSE(GameManager::instance()->gameResult);
}

TEST_F(PlayTest, AShotIntoAWallMakesEverybodyRunAndEveryScenarioStop) {
    ZoomIn();
    const platform::SceneObject* building = stage->sceneObject().Find("Buildings")->child(3);
    AimAt(building->transform().position());
    Tap(kView);
    game->StepFrames(30);
    for (const auto& npc : stage->npcControllers) {
        EXPECT_EQ(npc->CurrentState(), NPCState::Run) << npc->sceneObject().name();
    }
    for (const auto& scenario : stage->scenarios) {
        EXPECT_FALSE(scenario->enabled());
    }
    // A miss alarms the street but does not end the stage.
    EXPECT_EQ(GameManager::instance()->currentGameStep, GameStep::InGame);
}

}  // namespace
}  // namespace longshot::testing_support
