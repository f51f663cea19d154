#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/game_test.h"
#include "ui/UIManager.h"
#include "ui/UIStep_Lobby.h"

namespace longshot::testing_support {
namespace {

class LobbyTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        stage = StageInLobby();
        ASSERT_NE(stage, nullptr);
        lobby = UIManager::instance()->GetUIStep<UIStep_Lobby>(GameStep::Lobby);
        ASSERT_NE(lobby, nullptr);
    }
    void Click(platform::ui::Button& button) {
        platform::ui::PointerEventData press;
        button.OnPointerDown(press);
        button.OnPointerUp(press);
        button.OnPointerClick(press);
    }
    bool Shown(const platform::ui::Button& button) const { return button.sceneObject().activeSelf(); }
    // The items that the briefing made, each as "item on body": every hot dog and business bag
    // outside the stage (whose people carry their own), on the body of the figure they hang from.
    std::vector<std::string> BriefingItems() const {
        std::vector<std::string> items;
        const std::function<void(const platform::SceneObject&)> visit = [&](const platform::SceneObject& o) {
            if (o.name() == "Hotdog" || o.name() == "BusinessBag") {
                items.push_back(o.name() + " on " + (o.parent() != nullptr ? o.parent()->name() : ""));
            }
            for (int i = 0; i < o.childCount(); ++i) {
                visit(*o.child(i));
            }
        };
        const platform::Scene& scene = game->runtime().scene();
        for (int i = 0; i < scene.rootCount(); ++i) {
            if (scene.root(i) != &stage->sceneObject()) {
                visit(*scene.root(i));
            }
        }
        return items;
    }
    // The name of the figure's body for `part` (none without a figure: items then stand at the top).
    std::string Body(BodyPart part) const {
        const platform::Transform* body = lobby->GetRagdollController(part);
        return body != nullptr ? body->sceneObject().name() : "";
    }

    StageController* stage = nullptr;
    UIStep_Lobby* lobby = nullptr;
};

TEST_F(LobbyTest, TheBriefingShowsTheTargetsLabelsAndPagesThroughThem) {
    // Stage 1 has one target.
    EXPECT_EQ(lobby->stageText->text, "MISSION - 1");
    EXPECT_EQ(lobby->targetCount->text, "1/1");
    EXPECT_FALSE(Shown(*lobby->prevButton));
    EXPECT_FALSE(Shown(*lobby->nextButton));
    EXPECT_EQ(lobby->timeText->text, "1:30");

    // A second and a third target, re-entered: the first shows again and pages forward.
    TargetData second = stage->targetDataList[0];
    second.NPCAge = 0;
    second.NPCReward = 5000;
    TargetData third = second;
    third.NPCAge = -1;
    stage->targetDataList.push_back(second);
    stage->targetDataList.push_back(third);
    lobby->OnEnter({});
    EXPECT_EQ(lobby->targetCount->text, "1/3");
    EXPECT_FALSE(Shown(*lobby->prevButton));
    EXPECT_TRUE(Shown(*lobby->nextButton));
    Click(*lobby->nextButton);
    EXPECT_EQ(lobby->targetCount->text, "2/3");
    EXPECT_EQ(lobby->ageText->text, "0");
    EXPECT_EQ(lobby->rewardText->text, "$5000");
    EXPECT_TRUE(Shown(*lobby->prevButton));
    Click(*lobby->nextButton);
    EXPECT_EQ(lobby->ageText->text, "?");
    EXPECT_FALSE(Shown(*lobby->nextButton));
    Click(*lobby->prevButton);
    EXPECT_EQ(lobby->targetCount->text, "2/3");
}

TEST_F(LobbyTest, PagingDestroysThePreviousTargetsItemsAndMakesTheNextOnes) {
    // Stage 1's target holds a hot dog; a second one carries a business bag on its back.
    TargetData second = stage->targetDataList[0];
    second.NPCItemList = {{.ItemType = ItemType::BusinessBag, .BodyPart = BodyPart::Spine}};
    stage->targetDataList.push_back(second);
    lobby->OnEnter({});
    game->StepFrames(1);  // what is destroyed goes at the end of the frame
    const std::vector<std::string> first = {"Hotdog on " + Body(BodyPart::RightForeArm)};
    EXPECT_EQ(BriefingItems(), first);
    Click(*lobby->nextButton);
    game->StepFrames(1);
    EXPECT_EQ(BriefingItems(), std::vector<std::string>{"BusinessBag on " + Body(BodyPart::Spine)});
    Click(*lobby->prevButton);
    game->StepFrames(1);
    EXPECT_EQ(BriefingItems(), first);
}

TEST_F(LobbyTest, TheThirdStageBriefsMissionThree) {
    GameManager* gm = GameManager::instance();
    for (int stageNo : {2, 3}) {
        gm->NextStage();
        ASSERT_TRUE(game->StepUntil(
            [&] {
                return gm->CurrentStageNo() == stageNo && gm->CurrentStage() != nullptr &&
                       gm->currentGameStep == GameStep::Lobby;
            },
            60 * 10));
    }
    EXPECT_EQ(lobby->stageText->text, "MISSION - 3");
    EXPECT_EQ(lobby->targetCount->text, "1/" + std::to_string(gm->CurrentStage()->TargetDataList().size()));
}

TEST_F(LobbyTest, TheTimeLimitReadsInMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {90, "1:30"}, {45, "0:45"}, {120, "2:00"}, {59.6f, "1:00"}, {30.5f, "0:30"}};
    for (const auto& [seconds, shown] : cases) {
        EXPECT_EQ(UIStep_Lobby::TimeLimitText(seconds), shown) << seconds;
    }
}

TEST_F(LobbyTest, StartSlidesTheTabletOutOnceAndPlayBeginsWhenTheClipEnds) {
    stage->targetDataList.push_back(stage->targetDataList[0]);
    lobby->OnEnter({});
    Click(*lobby->startButton);
    EXPECT_TRUE(lobby->MissionStarted());
    EXPECT_FALSE(Shown(*lobby->startButton));
    Click(*lobby->startButton);  // ignored
    Click(*lobby->nextButton);   // ignored once the mission is starting
    EXPECT_EQ(lobby->CurrentTargetNo(), 0);
    EXPECT_EQ(GameManager::instance()->currentGameStep, GameStep::Lobby);  // the clip is still playing
    ASSERT_TRUE(
        game->StepUntil([] { return GameManager::instance()->currentGameStep == GameStep::InGame; }, 120));

    // A replay enters the lobby again: the first target, the start button, buttons that answer.
    GameManager::instance()->RegameStage();
    ASSERT_TRUE(
        game->StepUntil([] { return GameManager::instance()->currentGameStep == GameStep::Lobby; }, 120));
    game->StepFrames(2);
    EXPECT_FALSE(lobby->MissionStarted());
    EXPECT_TRUE(Shown(*lobby->startButton));
    EXPECT_EQ(lobby->CurrentTargetNo(), 0);
}

}  // namespace
}  // namespace longshot::testing_support
