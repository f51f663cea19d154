/*
 * Drives the game flow from boot through lobby, play and result, and checks the state, the saved
 * stage number, the result screen and the stage events written on the way. Tests boot through
 * FlowTest::Boot, call GameManager operations or press screen buttons directly, and step frames
 * for whatever the flow does later. Managers are reached through their global instances, so these
 * must be fetched again after each boot. The last test boots on damaged tables instead and expects
 * the game to stop while loading.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "build_settings.h"
#include "core/GameManager.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "e2e/harness.h"
#include "e2e/stage_records.h"
#include "platform/net/reachability.h"
#include "stage/StageController.h"
#include "ui/UIManager.h"
#include "ui/UIStep_Result.h"

namespace longshot::testing_support {
namespace {

// Both parts matter: the flow can be between stages with no current stage, or have a stage whose
// step is still InGame or Result.
bool InLobby() {
    GameManager* gm = GameManager::instance();
    return gm->CurrentStage() != nullptr && gm->currentGameStep == GameStep::Lobby;
}

// Holds the network as reachable for the length of each test and lifts the override afterwards, so
// it does not reach into other tests.
class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::net::OverrideReachable(true); }
    void TearDown() override { platform::net::OverrideReachable(std::nullopt); }

    // Boots the game and steps it to the lobby of the saved stage.
    std::unique_ptr<Harness> Boot(std::filesystem::path userDir = {}) {
        Harness::Options options;
        // An empty path makes the harness create its own folder and remove it at the end; a given
        // folder is kept, which lets a test boot twice on the same save.
        options.userDir = std::move(userDir);
        auto game = std::make_unique<Harness>(options);
        EXPECT_TRUE(game->booted());
        // 120 frames are 2 s of game time, well over the 0.52 s or so that the flow takes to reach
        // the lobby.
        EXPECT_TRUE(game->StepUntil([&] { return InLobby(); }, 120));
        return game;
    }
};

TEST_F(FlowTest, AFreshStartReachesTheLobbyOfStageOneAndReportsIt) {
    auto game = Boot();
    GameManager* gm = GameManager::instance();
    EXPECT_EQ(gm->CurrentStageNo(), 1);
    EXPECT_EQ(gm->CurrentStage()->sceneObject().name(), "Downtown_01");
    EXPECT_FLOAT_EQ(gm->CurrentTime(), DataManager::instance()->GetStageData(1)->Time);
    EXPECT_EQ(gm->targetList.size(), gm->CurrentStage()->TargetDataList().size());
    // The flow waits 0.5 s after loading, then 0.02 s for the stage.
    EXPECT_NEAR(game->runtime().time().time, 0.52, 0.05);
    const auto records = StageRecords(game->userDir());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (platform::Json{{"StageNo", "1"}, {"Step", "Lobby"}}));
}

// Stage 11 loads the prefab of stage 1 and stage 23 that of stage 3, while the saved and reported
// number stays unwrapped.
TEST_F(FlowTest, StageNumbersPastTheTableWrapOntoItsRows) {
    const auto dir = std::filesystem::temp_directory_path() / ("longshot-wrap-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    for (const auto& [stageNo, prefab] : {std::pair{11, "Downtown_01"}, std::pair{23, "Downtown_03"}}) {
        {
            // This boot only writes the stage number into the save. The block ends it before the
            // next boot opens the same folder.
            auto game = Boot(dir);
            UserDataManager::instance()->CurrentStageNo(stageNo);
        }
        auto game = Boot(dir);
        EXPECT_EQ(GameManager::instance()->CurrentStageNo(), stageNo);
        EXPECT_EQ(GameManager::instance()->CurrentStage()->sceneObject().name(), prefab);
        // Both boots report into the same folder, so only the last record belongs to the current
        // one.
        EXPECT_EQ(StageRecords(dir).back()["StageNo"], std::to_string(stageNo));
    }
    std::filesystem::remove_all(dir);
}

TEST_F(FlowTest, TimeOutWithTargetsAliveFailsOnThatFrame) {
    auto game = Boot();
    GameManager* gm = GameManager::instance();
    gm->InGame();
    const float clock = gm->CurrentTime();
    // The limit is the clock in frames plus 10 spare ones; a 60 s clock gives 3610. StepUntil
    // tests the condition before each frame, so no further frame runs between the clock reaching
    // zero and the checks below.
    EXPECT_TRUE(game->StepUntil([&] { return gm->CurrentTime() <= 0; }, static_cast<int>(clock * 60) + 10));
    EXPECT_EQ(gm->currentGameStep, GameStep::Result);
    EXPECT_FALSE(gm->gameResult);
    EXPECT_EQ(Steps(game->userDir()), (std::vector<std::string>{"Lobby", "InGame", "Result_Failed"}));
}

TEST_F(FlowTest, TheLastKillClearsAfterASecondEvenIfTimeRunsOut) {
    auto game = Boot();
    GameManager* gm = GameManager::instance();
    gm->InGame();
    // Leaves about 0.5 s on the clock, less than the one-second wait before a clear, so the time
    // runs out during that wait.
    game->StepSeconds(gm->CurrentTime() - 0.5);
    // A copy, so that the loop does not depend on what OnHitTarget does to the manager's list.
    const std::vector<int> targets = gm->targetList;
    for (int t : targets) {
        gm->OnHitTarget(t);
    }
    gm->OnHitTarget(targets.front());  // a target already killed: ignored
    EXPECT_TRUE(gm->gameResultRoutine.IsRunning());
    game->StepSeconds(0.9);  // the clock runs out meanwhile
    EXPECT_EQ(gm->currentGameStep, GameStep::InGame);
    // Brings the wait to 1.05 s, just past the second after which the clear is due.
    game->StepSeconds(0.15);
    EXPECT_EQ(gm->currentGameStep, GameStep::Result);
    EXPECT_TRUE(gm->gameResult);
    EXPECT_EQ(Steps(game->userDir()), (std::vector<std::string>{"Lobby", "InGame", "Result_Clear"}));
}

TEST_F(FlowTest, ACivilianKilledDuringTheWaitFailsAtOnce) {
    auto game = Boot();
    GameManager* gm = GameManager::instance();
    gm->InGame();
    for (int t : std::vector<int>(gm->targetList)) {
        gm->OnHitTarget(t);
    }
    game->StepSeconds(0.3);
    // An id of -1 stands for someone who is not a target, and the stage fails within the call,
    // with no frame stepped.
    gm->OnHitTarget(-1);
    EXPECT_EQ(gm->currentGameStep, GameStep::Result);
    EXPECT_FALSE(gm->gameResult);
    // Outlasts the rest of the one-second wait, so a clear that was still pending would show up as
    // a second result record.
    game->StepSeconds(2);
    const auto records = StageRecords(game->userDir());
    EXPECT_EQ(records.back()["Step"], "Result_Failed");
    EXPECT_EQ(std::count_if(
                  records.begin(), records.end(),
                  [](const auto& r) { return r["Step"].template get<std::string>().starts_with("Result"); }),
              1);
}

TEST_F(FlowTest, ReplayRestoresTheStageAndNextAdvancesAndSaves) {
    auto game = Boot();
    GameManager* gm = GameManager::instance();
    const float fullClock = gm->CurrentTime();
    const size_t targets = gm->targetList.size();
    gm->InGame();
    game->StepSeconds(3);
    // Fails the stage, which leaves the step at Result and gameResult false; InLobby therefore
    // stays false until the rebuilt stage enters its lobby.
    gm->OnHitTarget(-1);

    gm->RegameStage();
    gm->RegameStage();  // a second press before the stage is rebuilt builds it once
    ASSERT_TRUE(game->StepUntil([&] { return InLobby(); }, 60));
    // Gives a second build, if the double press had caused one, time to appear before the stages
    // are counted.
    game->StepFrames(5);
    EXPECT_EQ(game->runtime().scene().Find("Downtown_01") != nullptr, true);
    // Find returns a single object and could not reveal a duplicate, so root objects carrying a
    // StageController are counted.
    int stages = 0;
    for (int i = 0; i < game->runtime().scene().rootCount(); ++i) {
        stages += game->runtime().scene().root(i)->GetComponent<StageController>() != nullptr;
    }
    EXPECT_EQ(stages, 1);
    EXPECT_FLOAT_EQ(gm->CurrentTime(), fullClock);
    EXPECT_EQ(gm->targetList.size(), targets);
    // The failed attempt set this to false, so true shows that the reload resets it.
    EXPECT_TRUE(gm->gameResult);

    gm->InGame();
    gm->OnHitTarget(-1);
    // Advancing does not need a clear: the stage has just been failed, and stage 2 still follows.
    gm->NextStage();
    ASSERT_TRUE(game->StepUntil([&] { return InLobby() && gm->CurrentStageNo() == 2; }, 60));
    // The new number is already in the user data when the lobby is entered, not only in the game
    // manager.
    EXPECT_EQ(UserDataManager::instance()->CurrentStageNo(), 2);
    const auto records = StageRecords(game->userDir());
    EXPECT_EQ(records.back(), (platform::Json{{"StageNo", "2"}, {"Step", "Lobby"}}));
}

// A clear result waiting from the old attempt must not end the new one, so the reload has to stop
// its routine.
TEST_F(FlowTest, ReloadingStopsAPendingResult) {
    auto game = Boot();
    GameManager* gm = GameManager::instance();
    gm->InGame();
    gm->ChangeSniperState(SniperState::Scope);
    for (int t : std::vector<int>(gm->targetList)) {
        gm->OnHitTarget(t);
    }
    // No frame has run since the last kill, so the result routine is still waiting when the reload
    // begins.
    gm->RegameStage();
    EXPECT_FALSE(gm->gameResultRoutine.IsRunning());
    EXPECT_EQ(gm->SniperState(), SniperState::Crosshair);
    ASSERT_TRUE(game->StepUntil([&] { return InLobby(); }, 60));
    // Twice the one-second wait, so a routine that had survived would have moved the step to
    // Result by now.
    game->StepSeconds(2);
    EXPECT_EQ(gm->currentGameStep, GameStep::Lobby);
    EXPECT_TRUE(gm->gameResult);
}

// The two factors differ: time runs at a twentieth, while the physics step shrinks to a tenth,
// from 0.02 to 0.002. Switching back must restore both, or later play would keep the slow values.
TEST_F(FlowTest, SlowMotionScalesTimeAndThePhysicsStep) {
    auto game = Boot();
    GameManager::instance()->SetTimeScale(true);
    EXPECT_FLOAT_EQ(game->runtime().time().timeScale, 0.05f);
    EXPECT_FLOAT_EQ(game->runtime().time().fixedDeltaTime, 0.002f);
    GameManager::instance()->SetTimeScale(false);
    EXPECT_FLOAT_EQ(game->runtime().time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(game->runtime().time().fixedDeltaTime, 0.02f);
    EXPECT_EQ(game->runtime().time().targetFrameRate, 60);
    EXPECT_EQ(game->runtime().sleepTimeout(), platform::SleepTimeout::NeverSleep);
}

}  // namespace
}  // namespace longshot::testing_support

namespace longshot::testing_support {
namespace {

// Reads the result screen's objects directly. Screen dereferences what the UI manager returns, so
// a game must be booted before either helper is used.
class ResultScreenTest : public FlowTest {
  protected:
    UIStep_Result& Screen() { return *UIManager::instance()->GetUIStep<UIStep_Result>(GameStep::Result); }
    std::string Reason() { return Screen().failedReasonText->text; }
};

TEST_F(ResultScreenTest, ShowsTheOutcomeAndTheReason) {
    auto game = Boot();
    GameManager* gm = GameManager::instance();
    gm->InGame();
    for (int t : std::vector<int>(gm->targetList)) {
        gm->OnHitTarget(t);
    }
    // Just over the one-second wait that follows the last kill.
    game->StepSeconds(1.1);
    ASSERT_EQ(gm->currentGameStep, GameStep::Result);
    EXPECT_TRUE(Screen().clearObject->activeSelf());
    EXPECT_FALSE(Screen().failedObject->activeSelf());

    gm->RegameStage();
    ASSERT_TRUE(game->StepUntil([] { return InLobby(); }, 60));
    gm->InGame();
    gm->OnHitTarget(-1);
    // The screen still showed the clear from the first attempt, so this also checks that the old
    // outcome is switched off.
    EXPECT_FALSE(Screen().clearObject->activeSelf());
    EXPECT_TRUE(Screen().failedObject->activeSelf());
    EXPECT_EQ(Reason(), "CIVILIAN KILLED");

    gm->RegameStage();
    ASSERT_TRUE(game->StepUntil([] { return InLobby(); }, 60));
    gm->InGame();
    // 200 s of game time is the upper limit; the loop ends on the frame where the clock fails the
    // stage.
    ASSERT_TRUE(game->StepUntil([&] { return gm->currentGameStep == GameStep::Result; }, 60 * 200));
    EXPECT_EQ(Reason(), "TIME OVER");
}

// The flow drops a second next-stage or replay request while one is on its way, and says so in the
// log; a press that asked twice would show there, though the stage would change only once.
TEST_F(ResultScreenTest, EachButtonPressCallsItsOperationOnce) {
    auto game = Boot();
    GameManager* gm = GameManager::instance();
    // Starts after the boot, so it holds only messages logged from here on.
    platform::log::Capture capture;
    gm->InGame();
    gm->OnHitTarget(-1);
    // Runs the button's listeners directly, with no touch and no hit test involved.
    Screen().nextButton->onClick.Invoke();
    ASSERT_TRUE(game->StepUntil([&] { return InLobby() && gm->CurrentStageNo() == 2; }, 60));
    // Half a second more, in which a second advance to stage 3 would become visible.
    game->StepFrames(30);
    EXPECT_EQ(gm->CurrentStageNo(), 2);  // one press, one stage further
    EXPECT_FALSE(capture.Contains("NextStage ignored"));

    gm->InGame();
    gm->OnHitTarget(-1);
    Screen().regameButton->onClick.Invoke();
    ASSERT_TRUE(game->StepUntil([] { return InLobby(); }, 60));
    EXPECT_EQ(gm->CurrentStageNo(), 2);
    EXPECT_EQ(UserDataManager::instance()->CurrentStageNo(), 2);
    EXPECT_FALSE(capture.Contains("RegameStage ignored"));

    gm->InGame();
    gm->OnHitTarget(-1);
    // The counterpart of the checks above: it proves that a doubled request does leave the message
    // whose absence they rely on.
    Screen().regameButton->onClick.Invoke();
    Screen().regameButton->onClick.Invoke();  // two presses: the second is dropped, and logged
    EXPECT_TRUE(capture.Contains("RegameStage ignored"));
}

}  // namespace
}  // namespace longshot::testing_support

namespace longshot::testing_support {
namespace {

// The stage table can be read but names a prefab that does not exist, so the failure comes when
// the stage is loaded.
TEST(DamagedData, AStageTemplateThatIsMissingStopsOnTheLoadingScreen) {
    const auto data =
        std::filesystem::temp_directory_path() / ("longshot-damaged-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "Table");
    // The people table is the shipped one, which leaves the stage row as the deliberate damage.
    std::filesystem::copy_file(std::filesystem::path(LONGSHOT_ASSET_DIR) / "data/Table/Table_NPC.csv",
                               data / "Table/Table_NPC.csv");
    // Folder and Prefab end up in the path Prefabs/Stage/Nowhere/Nothing, which the error text
    // must contain.
    std::ofstream(data / "Table/Table_Stage.csv") << "No,Folder,Prefab,Time\n1,Nowhere,Nothing,60\n";

    platform::log::Capture capture;
    Harness::Options options;
    options.dataDir = data;
    Harness game(options);
    ASSERT_TRUE(game.booted());
    EXPECT_TRUE(game.StepUntil([&] { return game.runtime().quitRequested(); }, 120));
    EXPECT_EQ(game.runtime().exitCode(), 3);
    const std::string& error = GameManager::instance()->dataError();
    EXPECT_NE(error.find("Game data is damaged: "), std::string::npos);
    EXPECT_NE(error.find("Prefabs/Stage/Nowhere/Nothing"), std::string::npos);
    // The same text has to reach the log and the loading screen, so both are compared with
    // dataError.
    EXPECT_TRUE(capture.Contains(error));
    auto* loading = UIManager::instance()->GetUIStep<UIStep_Loading>(GameStep::Loading);
    EXPECT_TRUE(loading->sceneObject().activeSelf());
    EXPECT_EQ(loading->messageText->text, error);
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace longshot::testing_support
