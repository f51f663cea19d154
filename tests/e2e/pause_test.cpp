/*
 * Plays stage 1 to check what a pause stops, what may start or end it, and what the menu's buttons
 * do to the stage. Each test begins in play, sends keys, mouse or touches, or calls the game
 * manager directly, and then steps frames, since input takes effect only as frames run. Checks
 * read the manager's state, the runtime's clock and the name of the focused button. Restarting or
 * quitting replaces the stage, so the stage pointer from the set-up goes stale there and must be
 * fetched again before it is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SettingsManager.h"
#include "data/UserDataManager.h"
#include "e2e/stage_records.h"
#include "e2e/touch_game_test.h"
#include "monetisation/AdMediator.h"
#include "platform/input/desktop_input.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/ui/event_system.h"
#include "shooting/BulletManager.h"
#include "ui/PauseMenu.h"

namespace longshot::testing_support {
namespace {

using platform::input::Key;

// Stage 1 in play, paused and resumed as the player does: Escape, the window's focus, the menu's
// buttons through the keyboard; the scope through the mouse's right button and wheel.
class PauseTest : public TouchGameTest {
  protected:
    void SetUp() override {
        TouchGameTest::SetUp();
        stage = StageInLobby();
        ASSERT_NE(stage, nullptr);
        gm().InGame();
        rifle = stage->PlayerController();
        game->StepFrames(10);
    }
    static GameManager& gm() { return *GameManager::instance(); }
    static PauseMenu& menu() { return *UIManager::instance()->pauseMenu; }
    // The key's frame, and the next, in which the keyboard's focus follows what the key changed.
    void PressKey(Key key) {
        platform::input::PressKey(key);
        game->StepFrames(2);
    }
    // Gives "none" when no button has the focus, so that a test can compare this case like any
    // other name.
    std::string Focused() const {
        const platform::ui::Button* focused = platform::ui::EventSystem::current()->focusedButton();
        return focused != nullptr ? focused->sceneObject().name() : "none";
    }
    // Positions only, in the order of the stage's list, so two snapshots can be compared as long
    // as that list has not changed.
    std::vector<platform::Vec3> Poses() const {
        std::vector<platform::Vec3> poses;
        for (const auto& npc : stage->npcControllers) {
            poses.push_back(npc->transform().position());
        }
        return poses;
    }
    // Frames from now until a game-time wait of one second started now calls back.
    int FramesOfOneSecond(int pausedAfter = -1, int pausedFor = 0) {
        // Zero means that the wait has not called back yet. The loop gives up after 600 frames,
        // and the result is then negative, which no expectation here accepts.
        uint64_t calledAt = 0;
        gm().DelaySelf(1.0f, [&] { calledAt = game->runtime().time().frameCount; });
        const uint64_t start = game->runtime().time().frameCount;
        for (int frame = 0; calledAt == 0 && frame < 600; ++frame) {
            // With 20 and 90, the pause comes before the step of frame 20 and the resume before
            // that of frame 110, so 90 steps pass while paused. The defaults never match either
            // condition.
            if (frame == pausedAfter) {
                EXPECT_TRUE(gm().Pause());
            }
            if (pausedFor > 0 && frame == pausedAfter + pausedFor) {
                gm().Resume();
            }
            game->StepFrames(1);
        }
        return static_cast<int>(calledAt - start);
    }
};

TEST_F(PauseTest, EscapeStopsTheClockTheWaitsAndTheStreetUntilEscapeAgain) {
    const int unpaused = FramesOfOneSecond();
    // Makes sure that the pause at frame 20 below falls inside the wait; a shorter wait would be
    // over before it.
    ASSERT_GT(unpaused, 50);
    // A wait that falls due during a pause of 90 frames calls back 90 frames later than it would.
    EXPECT_EQ(FramesOfOneSecond(20, 90), unpaused + 90);
    EXPECT_FALSE(gm().Paused());

    PressKey(Key::Escape);
    ASSERT_TRUE(gm().Paused());
    EXPECT_TRUE(menu().sceneObject().activeInHierarchy());
    const float clock = gm().CurrentTime();
    const double time = game->runtime().time().time;
    const std::vector<platform::Vec3> poses = Poses();
    game->StepFrames(120);
    // Compared exactly, without a tolerance: 120 paused frames must not add even a rounding error
    // to the clock.
    EXPECT_EQ(gm().CurrentTime(), clock);
    EXPECT_EQ(game->runtime().time().time, time);
    EXPECT_EQ(Poses(), poses) << "walkers, idlers and their animation stand";

    PressKey(Key::Escape);
    EXPECT_FALSE(gm().Paused());
    EXPECT_FALSE(menu().sceneObject().activeInHierarchy());
    // PressKey has already stepped the resuming frame and one frame of play; these 29 make it 30,
    // so the clock loses half a second.
    game->StepFrames(29);  // 30 frames of play after the one in which Escape resumed
    EXPECT_NEAR(gm().CurrentTime(), clock - 30.0f / 60.0f, 1e-3f);
    EXPECT_NE(Poses(), poses);
}

TEST_F(PauseTest, TheBulletCameraStandsUnderThePauseAndGoesOnInSlowMotion) {
    NPCController* target = Freeze(0);
    ASSERT_NE(target, nullptr);
    platform::input::ClickRight();  // the mouse's way into the scope
    game->StepFrames(60);
    ASSERT_EQ(gm().SniperState(), SniperState::Scope);
    AimAt(Chest(*target));
    Tap(kView);  // a left click: a tap
    // Slow motion is the sign that the shot started the bullet camera; without it the rest of the
    // test would pause ordinary play.
    ASSERT_FLOAT_EQ(game->runtime().time().timeScale, 0.05f);
    ASSERT_TRUE(UIManager::instance()->GetUIStep(GameStep::ActionCamera)->sceneObject().activeSelf());
    game->StepFrames(5);
    const auto* bullet = platform::FindObjectOfType<Bullet>();
    ASSERT_NE(bullet, nullptr);

    PressKey(Key::Escape);
    ASSERT_TRUE(gm().Paused());
    const platform::Vec3 at = bullet->transform().position();
    const platform::Quat eye = gm().actionCamera->transform().rotation();
    // In play a right click would leave the scope, so the state staying at Scope shows that the
    // pause holds the input back.
    platform::input::ClickRight();  // no way out of the scope under the menu
    game->StepFrames(60);
    EXPECT_EQ(bullet->transform().position(), at);
    EXPECT_EQ(gm().actionCamera->transform().rotation(), eye) << "the follow camera stands too";
    EXPECT_EQ(gm().SniperState(), SniperState::Scope);
    // The pause brings the delta time to zero but leaves the time scale alone, so the slow motion
    // is still there when play resumes.
    EXPECT_FLOAT_EQ(game->runtime().time().timeScale, 0.05f);
    EXPECT_EQ(game->runtime().time().deltaTime, 0.0f);

    PressKey(Key::Escape);
    game->StepFrames(1);
    // One frame of slow motion is 0.05 / 60, about 0.0008 seconds of game time.
    EXPECT_FLOAT_EQ(game->runtime().time().deltaTime, 0.05f / 60.0f) << "slow motion, as before the pause";
    EXPECT_NE(bullet->transform().position(), at);
    // The limit counts frames, not game time: at a scale of 0.05, 3600 frames are only about three
    // seconds for the bullet.
    ASSERT_TRUE(game->StepUntil([&] { return gm().currentGameStep == GameStep::Result; }, 60 * 60));
    EXPECT_TRUE(gm().gameResult);
    EXPECT_TRUE(target->IsDead());
}

TEST_F(PauseTest, TheWindowLosingItsFocusPausesAndTheMenuWaitsForThePlayer) {
    // The focus goes and comes back before a frame runs. The game must still be paused afterwards:
    // regaining the focus does not resume it, only the player does.
    game->runtime().SetPaused(true);
    game->runtime().SetPaused(false);
    game->StepFrames(1);
    EXPECT_TRUE(gm().Paused());
    EXPECT_EQ(Focused(), "Resume");
    PressKey(Key::Enter);  // presses the focused button
    EXPECT_FALSE(gm().Paused());
    EXPECT_EQ(Focused(), "none") << "play has no button to focus";
}

TEST_F(PauseTest, SettingsOpensTheSettingsScreenWhoseEscapeLeavesTheGamePaused) {
    PressKey(Key::Escape);
    ASSERT_TRUE(gm().Paused());
    EXPECT_EQ(Focused(), "Resume");
    PressKey(Key::Tab);
    EXPECT_EQ(Focused(), "Settings");
    // Space presses the focused button, as Enter does in the test above.
    PressKey(Key::Space);
    ASSERT_TRUE(SettingsManager::instance()->IsOpen());
    // The settings screen lies over the pause menu, and one Escape may close only the upper of the
    // two; if both took it, the game would resume behind the player's back.
    PressKey(Key::Escape);  // closes the settings screen, and only that
    EXPECT_FALSE(SettingsManager::instance()->IsOpen());
    EXPECT_TRUE(gm().Paused());
    EXPECT_EQ(Focused(), "Resume") << "the menu's default again, as it comes back up";

    menu().SetSettingsHook(nullptr);  // nothing to open: the button goes
    game->StepFrames(1);
    EXPECT_FALSE(menu().settingsButton->sceneObject().activeSelf());
    EXPECT_EQ(Focused(), "Resume");
}

TEST_F(PauseTest, NothingPausesOverTheLobbyTheResultOrTheInterstitial) {
    // Tries each way into a pause that these tests use, the direct call, Escape and the loss of
    // focus, then checks that the manager, the menu and the runtime's clock all stayed as they
    // were. The trace names the screen in a failure.
    const auto refused = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_FALSE(gm().Pause());
        PressKey(Key::Escape);
        game->runtime().SetPaused(true);
        game->runtime().SetPaused(false);
        game->StepFrames(1);
        EXPECT_FALSE(gm().Paused());
        EXPECT_FALSE(menu().sceneObject().activeInHierarchy());
        EXPECT_FALSE(game->runtime().time().stopped);
    };
    // A hit reported with -1 fails the stage and brings the result up by the next frame, without a
    // shot having to be played.
    gm().OnHitTarget(-1);
    game->StepFrames(1);
    ASSERT_EQ(gm().currentGameStep, GameStep::Result);
    refused("result");
    // The interstitial comes up over the result screen, between stages.
    platform::AdMediationSdk& sdk = platform::AdMediationSdk::Get();
    sdk.SetCloseSeconds(30);
    const std::string& unit = AdMediator::instance()->interstitialAdUnitId;
    ASSERT_TRUE(game->StepUntil([&] { return sdk.IsInterstitialReady(unit); }, 300));
    sdk.ShowInterstitial(unit);
    game->StepSeconds(1.1);
    ASSERT_TRUE(game->runtime().scene().Find("AdInterstitial/Panel/Fill/Close")->activeInHierarchy());
    refused("interstitial");
    EXPECT_EQ(Focused(), "Close") << "Enter would close the interstitial";
    gm().RegameStage();
    ASSERT_NE(StageInLobby(), nullptr);
    refused("lobby");
}

TEST_F(PauseTest, RestartPlaysTheStageAgainAndQuitGoesBackToItsLobbyWithoutAResult) {
    const int stageNo = gm().CurrentStageNo();
    game->StepSeconds(5);
    ASSERT_TRUE(gm().Pause());
    menu().restartButton->Click();
    // The stage pointer can be null between the old stage and the new one, so a change of pointer
    // alone would end the wait too early.
    ASSERT_TRUE(
        game->StepUntil([&] { return gm().CurrentStage() != stage && gm().CurrentStage() != nullptr; }));
    EXPECT_FALSE(gm().Paused());
    EXPECT_EQ(gm().currentGameStep, GameStep::InGame);
    // Read before the new stage has played another frame, so this is the full time limit; the
    // lobby's clock is compared with it after the quit.
    const float fullClock = gm().CurrentTime();
    game->StepFrames(1);
    EXPECT_LT(gm().CurrentTime(), fullClock) << "play is on";

    // The restart replaced the stage; the check after the quit needs the one now in play.
    stage = gm().CurrentStage();
    ASSERT_TRUE(gm().Pause());
    menu().quitButton->Click();
    menu().quitButton->Click();  // a second press waits for the lobby
    ASSERT_NE(StageInLobby(), nullptr);
    EXPECT_NE(gm().CurrentStage(), stage);
    EXPECT_FALSE(gm().Paused());
    EXPECT_EQ(gm().CurrentStageNo(), stageNo);
    EXPECT_EQ(UserDataManager::instance()->CurrentStageNo(), stageNo);
    EXPECT_EQ(gm().CurrentTime(), fullClock);
    // The set-up gives the first Lobby and InGame, the restart passes through both again, and the
    // quit adds the last Lobby. No Result appears, and the second press on quit adds no entry.
    EXPECT_EQ(Steps(game->userDir()),
              (std::vector<std::string>{"Lobby", "InGame", "Lobby", "InGame", "Lobby"}));
}

TEST_F(PauseTest, QuittingDuringTheBulletCameraTakesTheShotBackAndTheSlowMotionAway) {
    NPCController* target = Freeze(0);
    ZoomIn();
    AimAt(Chest(*target));
    Tap(kView);
    ASSERT_FLOAT_EQ(game->runtime().time().timeScale, 0.05f);
    PressKey(Key::Escape);
    menu().quitButton->Click();
    ASSERT_NE(StageInLobby(), nullptr);
    EXPECT_FLOAT_EQ(game->runtime().time().timeScale, 1.0f);
    EXPECT_FALSE(gm().actionCamera->sceneObject().activeSelf());
    EXPECT_EQ(platform::FindObjectOfType<Bullet>(), nullptr) << "no bullet flies on into the new stage";
    // Leaves time for anything left over from the shot, such as a delayed callback, to pull the
    // game out of the lobby.
    game->StepSeconds(3);
    EXPECT_EQ(gm().currentGameStep, GameStep::Lobby);
}

TEST_F(PauseTest, TheRightButtonAndTheWheelTakeTheScopeInAndOutWhereTheHudsControlsCould) {
    platform::input::ClickRight();
    game->StepFrames(1);
    EXPECT_EQ(gm().SniperState(), SniperState::Scope);
    platform::input::ClickRight();
    game->StepFrames(1);
    EXPECT_EQ(gm().SniperState(), SniperState::Crosshair);
    // Turning up goes into the scope and turning down leaves it; unlike the right button, the
    // wheel does not toggle.
    platform::input::TurnWheel(1);
    game->StepFrames(1);
    EXPECT_EQ(gm().SniperState(), SniperState::Scope);
    platform::input::TurnWheel(2);  // further up stays in
    game->StepFrames(1);
    EXPECT_EQ(gm().SniperState(), SniperState::Scope);
    platform::input::TurnWheel(-1);
    game->StepFrames(1);
    EXPECT_EQ(gm().SniperState(), SniperState::Crosshair);

    game->Touch(kView);  // a finger dragging hides the zoom-in area
    game->StepFrames(1);
    platform::input::ClickRight();
    game->StepFrames(1);
    EXPECT_EQ(gm().SniperState(), SniperState::Crosshair);
    // The finger must be up before the next check, or the drag alone would explain why the scope
    // stays out.
    game->Release();
    game->StepFrames(1);

    gm().OnHitTarget(-1);  // the result screen: no HUD
    game->StepFrames(1);
    platform::input::ClickRight();
    game->StepFrames(1);
    EXPECT_EQ(gm().SniperState(), SniperState::Crosshair);
}

TEST_F(PauseTest, ALeftClickAfterTheRightButtonFiresAsATapAndOnlyAsATap) {
    platform::input::ClickRight();
    game->StepFrames(60);                             // the scope's zoom arrives
    Drag(kView, kView + platform::Vec2(120, 0), 10);  // a drag, not a tap
    // ShootEnable turns false once a shot is fired, so it tells the drag from the tap.
    EXPECT_TRUE(rifle->ShootEnable()) << "no shot";
    Tap(kView);
    EXPECT_FALSE(rifle->ShootEnable()) << "the tap fired";
}

TEST_F(PauseTest, TheResultScreensFocusIsOnNextAfterAClearAndOnRetryAfterAFailure) {
    gm().OnHitTarget(-1);
    game->StepFrames(1);
    EXPECT_EQ(Focused(), "Regame");
    gm().QuitStage();  // as a retry does, without the result's
    ASSERT_NE(StageInLobby(), nullptr);
    gm().InGame();
    // Target 0 is the only one in stage 1, so this hit clears it. The result does not come at once
    // as after a failure, hence the wait instead of a single frame.
    gm().OnHitTarget(0);
    ASSERT_TRUE(game->StepUntil([] { return GameManager::instance()->currentGameStep == GameStep::Result; }));
    game->StepFrames(1);
    EXPECT_EQ(Focused(), "Next");
}

TEST_F(PauseTest, EnterStartsTheStageFromTheLobbysFocusedStartButton) {
    gm().QuitStage();
    ASSERT_NE(StageInLobby(), nullptr);
    game->StepFrames(1);
    EXPECT_EQ(Focused(), "Start");
    PressKey(Key::Enter);
    // The start button first plays the tablet's clip, and play begins only when that ends.
    ASSERT_TRUE(
        game->StepUntil([] { return GameManager::instance()->currentGameStep == GameStep::InGame; }, 300));
}

}  // namespace
}  // namespace longshot::testing_support
