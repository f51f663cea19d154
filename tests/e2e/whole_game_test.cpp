/*
 * Plays stage 1 from its briefing through a winning shot to the briefing of stage 2, pressing and
 * aiming through the helpers of TouchGameTest. Each phase waits on a condition with an upper limit
 * and then checks the singletons and the texts on screen. The order is fixed: the lobby's hide
 * clip starts play, the shot ends it, and the Next button loads the following stage. The records
 * written to the user folder at the end confirm the same sequence.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "data/UserDataManager.h"
#include "e2e/stage_records.h"
#include "e2e/touch_game_test.h"
#include "platform/log/log.h"
#include "stage/AnimationEventCallback.h"
#include "ui/UIStep_Lobby.h"
#include "ui/UIStep_Result.h"

namespace longshot::testing_support {
namespace {

// One stage from the briefing to the next stage's briefing, every press by pointer.
class WholeGameTest : public TouchGameTest {
  protected:
    // Looks the manager up on each call, so it can serve as a condition that is polled while the
    // game runs.
    static bool AtStep(GameStep step) { return GameManager::instance()->currentGameStep == step; }
};

TEST_F(WholeGameTest, BriefingPlayResultAndOnToTheNextStage) {
    // Capturing starts before the lobby is reached, so the log check near the end covers the whole
    // run.
    platform::log::Capture capture;
    GameManager* gm = GameManager::instance();
    stage = StageInLobby();
    ASSERT_NE(stage, nullptr);
    auto* lobby = UIManager::instance()->GetUIStep<UIStep_Lobby>(GameStep::Lobby);

    // The briefing on stage 1's only target.
    ASSERT_EQ(stage->TargetDataList().size(), 1u);
    // This refers into stage 1's own data, so it is used only before Next is pressed and the
    // current stage changes.
    const TargetData& briefed = stage->TargetDataList()[0];
    EXPECT_EQ(lobby->stageText->text, "MISSION - 1");
    EXPECT_EQ(lobby->targetCount->text, "1/1");
    // 90 seconds shown as minutes and seconds give 1:30.
    EXPECT_EQ(lobby->timeText->text, "1:30");
    // A negative age stands for unknown and is shown as a question mark.
    EXPECT_EQ(lobby->ageText->text, briefed.NPCAge < 0 ? "?" : std::to_string(briefed.NPCAge));
    EXPECT_EQ(lobby->rewardText->text, fmt::format("${}", briefed.NPCReward));

    // Start, once the tablet has slid in; play begins with the end event of the tablet's hide clip.
    ASSERT_TRUE(game->StepUntil([&] { return !lobby->tabletAnimation->isPlaying(); }, 120));
    auto* relay = lobby->tabletAnimation->GetComponent<AnimationEventCallback>();
    ASSERT_NE(relay, nullptr);
    bool tabletGone = false;
    std::vector<GameStep> stepsAroundTheEvent;
    // Wraps the callback already installed. The old one is copied into play before the assignment
    // replaces it, and calling it keeps the game working. Noting the step just before and just
    // after that call shows that the event itself moves the game from Lobby to InGame.
    relay->AnimationEndCallback = [&, play = relay->AnimationEndCallback] {
        tabletGone = true;
        stepsAroundTheEvent.push_back(gm->currentGameStep);
        play();
        stepsAroundTheEvent.push_back(gm->currentGameStep);
    };
    Press(lobby->startButton->sceneObject());
    EXPECT_TRUE(lobby->MissionStarted());
    ASSERT_TRUE(game->StepUntil([&] { return tabletGone; }, 120));
    // Exactly two entries also means the event had fired only once by then.
    EXPECT_EQ(stepsAroundTheEvent, (std::vector<GameStep>{GameStep::Lobby, GameStep::InGame}));

    // Zoom in, aim at the target and tap: the shot clears the stage.
    rifle = stage->PlayerController();
    NPCController* target = Freeze(0);
    ASSERT_NE(target, nullptr);
    ZoomIn();
    AimAt(Chest(*target));
    Tap(kView);
    ASSERT_TRUE(game->StepUntil([] { return AtStep(GameStep::Result); }, 60 * 60));
    EXPECT_TRUE(target->IsDead());
    EXPECT_TRUE(gm->gameResult);
    auto* result = UIManager::instance()->GetUIStep<UIStep_Result>(GameStep::Result);
    EXPECT_TRUE(result->clearObject->activeSelf());
    EXPECT_FALSE(result->failedObject->activeSelf());

    // Next: the paced interstitial, then the next stage's briefing.
    game->StepSeconds(1);
    Press(result->nextButton->sceneObject());
    // All three conditions must hold in the same frame. The null check also protects the later
    // reads through CurrentStage().
    ASSERT_TRUE(game->StepUntil(
        [&] { return gm->CurrentStageNo() == 2 && gm->CurrentStage() != nullptr && AtStep(GameStep::Lobby); },
        60 * 10));
    game->StepFrames(30);
    EXPECT_EQ(gm->CurrentStageNo(), 2);
    EXPECT_EQ(UserDataManager::instance()->CurrentStageNo(), 2);
    EXPECT_FALSE(capture.Contains("NextStage ignored"));
    // The lobby pointer from the start is used again: the same screen object now has to show stage
    // 2 and have its started flag back at false.
    EXPECT_EQ(lobby->stageText->text, "MISSION - 2");
    EXPECT_EQ(lobby->targetCount->text, "1/" + std::to_string(gm->CurrentStage()->TargetDataList().size()));
    EXPECT_FALSE(lobby->MissionStarted());

    // The stage number is recorded as text, so it is converted here; the JSON number 1 would not
    // equal "1".
    const auto stageRecord = [](int stageNo, const char* step) {
        return platform::Json{{"StageNo", std::to_string(stageNo)}, {"Step", step}};
    };
    // The whole list is compared, so a missing, repeated or misplaced record fails.
    EXPECT_EQ(StageRecords(game->userDir()),
              (std::vector<platform::Json>{stageRecord(1, "Lobby"), stageRecord(1, "InGame"),
                                           stageRecord(1, "Result_Clear"), stageRecord(2, "Lobby")}));
}

}  // namespace
}  // namespace longshot::testing_support
