#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "e2e/game_test.h"
#include "monetisation/AdManager.h"
#include "monetisation/AdMediator.h"
#include "platform/net/reachability.h"
#include "platform/render/screen.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace longshot::testing_support {
namespace {

using platform::AdMediationSdk;

// The interstitial pacing of a real run: no ad before stage 2, the first due 22 s after start,
// later ones 15 s after the previous request.
class AdsTest : public GameTest {
  protected:
    AdManager& ads() { return *AdManager::instance(); }
    AdMediationSdk& sdk() { return AdMediationSdk::Get(); }
    // Asks for an interstitial; returns the result once it has arrived (-2: none within a minute).
    int Request() {
        int result = -2;
        ads().ShowInterstitial([&](int r) { result = r; });
        game->StepUntil([&] { return result != -2; }, 60 * 60);
        return result;
    }
    void ReachStage2() {
        ASSERT_TRUE(game->StepUntil([] { return GameManager::instance()->CurrentStage() != nullptr; }, 120));
        GameManager::instance()->NextStage();
        ASSERT_TRUE(game->StepUntil([] { return GameManager::instance()->CurrentStageNo() == 2; }, 120));
    }
};

TEST_F(AdsTest, NeverOnStageOneAndNotBeforeTheFirstDelay) {
    game->StepSeconds(25);
    EXPECT_EQ(Request(), 0);  // stage 1
    EXPECT_EQ(sdk().shows(), 0);
    EXPECT_LE(ads().currentInterstitialTime, 0);  // untouched: still due

    game.reset();  // a fresh run
    game = std::make_unique<Harness>();
    ReachStage2();
    game->StepSeconds(20 - game->runtime().time().time);
    EXPECT_EQ(Request(), 0);
    EXPECT_NEAR(ads().currentInterstitialTime, 2.0f, 0.05f);
}

TEST_F(AdsTest, ADueReadyAdIsShownThenTheNextWaitsFifteenSeconds) {
    ReachStage2();
    game->StepSeconds(22.1 - game->runtime().time().time);
    EXPECT_TRUE(sdk().bannerVisible(AdMediator::instance()->bannerAdUnitId));
    EXPECT_EQ(Request(), 1);  // shown; closed by the player after a few seconds
    EXPECT_EQ(sdk().shows(), 1);
    EXPECT_NEAR(ads().currentInterstitialTime, 15.0f, 0.1f);
    EXPECT_EQ(Request(), 0);  // not due again yet
}

TEST_F(AdsTest, AnAdThatIsNotReadyAnswersAtOnceAndStartsANewLoad) {
    sdk().SetFailLoads(100);  // the first load and its retries all fail
    ReachStage2();
    game->StepSeconds(22.1 - game->runtime().time().time);
    const int loadsBefore = sdk().loadRequests();
    int result = -2;
    ads().ShowInterstitial([&](int r) { result = r; });
    EXPECT_EQ(result, 0);  // at once
    EXPECT_FLOAT_EQ(ads().currentInterstitialTime, 15.0f);
    EXPECT_EQ(sdk().loadRequests(), loadsBefore + 1);
}

TEST_F(AdsTest, FailedLoadsAreRetriedThreeTimesThreeSecondsApart) {
    sdk().SetFailLoads(4);
    sdk().SetFillSeconds(0.5);
    std::vector<double> loadTimes;
    int seen = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        game->StepFrames(1);
        if (sdk().loadRequests() != seen) {
            seen = sdk().loadRequests();
            loadTimes.push_back(game->runtime().time().time);
        }
    }
    ASSERT_EQ(loadTimes.size(), 4u);  // the first load and three retries, then nothing
    for (size_t i = 1; i < loadTimes.size(); ++i) {
        EXPECT_NEAR(loadTimes[i] - loadTimes[i - 1], 3.5, 0.05);  // fill time + 3 s
    }
}

TEST_F(AdsTest, TheAdEndsWhenThePlayerClosesItOrWhenItCannotBeShown) {
    sdk().SetCloseSeconds(1000);  // only the player closes it
    ReachStage2();
    game->StepSeconds(22.1 - game->runtime().time().time);
    int result = -2;
    ads().ShowInterstitial([&](int r) { result = r; });
    game->StepSeconds(10);
    EXPECT_TRUE(sdk().interstitialShowing());
    EXPECT_EQ(result, -2);  // still waiting for the player
    sdk().CloseInterstitial();
    game->StepFrames(2);
    EXPECT_EQ(result, 1);

    game->StepSeconds(15.1);  // due again, and the next ad has loaded after the close
    sdk().SetFailDisplay(true);
    ASSERT_TRUE(sdk().IsInterstitialReady(AdMediator::instance()->interstitialAdUnitId));
    const int loadsBefore = sdk().loadRequests();
    EXPECT_EQ(Request(), 0);
    EXPECT_EQ(sdk().loadRequests(), loadsBefore + 1);  // a new load after the failed display
    EXPECT_EQ(sdk().shows(), 1);
}

TEST_F(AdsTest, AnSdkThatNeverInitialisesLeavesNoBannerAndAnswersZero) {
    sdk().SetNeverInitialize(true);
    ReachStage2();
    game->StepSeconds(23 - game->runtime().time().time);
    EXPECT_FALSE(sdk().bannerCreated(AdMediator::instance()->bannerAdUnitId));
    EXPECT_EQ(Request(), 0);
    EXPECT_EQ(sdk().shows(), 0);
}

TEST_F(AdsTest, NoNetworkAnswersMinusOneAndLeavesTheCountdown) {
    ReachStage2();
    game->StepSeconds(23 - game->runtime().time().time);
    platform::net::OverrideReachable(false);
    EXPECT_EQ(Request(), -1);
    EXPECT_LE(ads().currentInterstitialTime, 0);
    EXPECT_EQ(sdk().shows(), 0);
}

TEST_F(AdsTest, TheCountdownStandsStillWhileTheAppIsInTheBackground) {
    game->StepSeconds(5);
    const float before = ads().currentInterstitialTime;
    game->runtime().SetPaused(true);
    game->StepSeconds(60);
    EXPECT_FLOAT_EQ(ads().currentInterstitialTime, before);
    game->runtime().SetPaused(false);
    game->StepSeconds(1);
    EXPECT_NEAR(ads().currentInterstitialTime, before - 1, 0.05f);
}

// Where the real SDK would draw: the banner's bar at the bottom centre from the end of start-up
// on, and the interstitial's panel only between stages, after NEXT; nothing comes up during play.
class AdPlaceholdersTest : public AdsTest {
  protected:
    platform::SceneObject* Find(const std::string& path) { return game->runtime().scene().Find(path); }
    // The on-screen rectangle of an element's graphic.
    platform::ui::Rect OnScreen(const platform::SceneObject* object) {
        std::vector<platform::ui::LaidOutElement> elements;
        platform::ui::Canvas::LayoutAll(elements);
        for (const auto& e : elements) {
            if (&e.graphic->sceneObject() == object) {
                return {e.ToScreen(e.rect.min), e.ToScreen(e.rect.max)};
            }
        }
        ADD_FAILURE() << object->name() << " is not drawn";
        return {};
    }
    bool InterstitialShown() { return sdk().placeholders().interstitialShown(); }
};

TEST_F(AdPlaceholdersTest, TheBannerBarSitsAtTheBottomCentreOnceStartUpIsDone) {
    game->StepFrames(2);
    EXPECT_EQ(Find("AdBanner"), nullptr);  // not before start-up has completed
    ASSERT_NE(StageInLobby(), nullptr);
    platform::SceneObject* bar = Find("AdBanner/Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->activeInHierarchy());
    EXPECT_EQ(bar->GetComponent<platform::ui::Image>()->color, (platform::Color{0, 0, 0, 1}));
    EXPECT_EQ(Find("AdBanner/Bar/Badge/Label")->GetComponent<platform::ui::Text>()->text, "Ad");
    const platform::ui::Rect rect = OnScreen(bar);
    EXPECT_NEAR(rect.min.y, 0, 0.5f);
    EXPECT_NEAR((rect.min.x + rect.max.x) / 2, platform::Screen::width() / 2.0f, 0.5f);
    AdMediator::instance()->ShowBanner(false);
    EXPECT_FALSE(bar->activeInHierarchy());
}

TEST_F(AdPlaceholdersTest, TheInterstitialComesOnlyAfterNextAndClosesByItsButton) {
    sdk().SetCloseSeconds(1000);  // only the player closes it
    ReachStage2();
    game->StepSeconds(22.1 - game->runtime().time().time);  // an interstitial is due and ready
    GameManager& gm = *GameManager::instance();
    ASSERT_NE(StageInLobby(), nullptr);
    gm.InGame();
    for (int frame = 0; frame < 60 * 5 && gm.currentGameStep == GameStep::InGame; ++frame) {
        if (frame == 60) {
            gm.OnHitTarget(-1);  // a civilian: the stage fails
        }
        game->StepFrames(1);
        ASSERT_FALSE(InterstitialShown() || sdk().interstitialShowing()) << "during play, frame " << frame;
    }
    ASSERT_EQ(gm.currentGameStep, GameStep::Result);
    EXPECT_FALSE(InterstitialShown());

    gm.NextStage();
    game->StepFrames(1);
    ASSERT_TRUE(InterstitialShown());
    platform::SceneObject* close = Find("AdInterstitial/Panel/Fill/Close");
    auto* countdown = Find("AdInterstitial/Panel/Fill/Countdown")->GetComponent<platform::ui::Text>();
    EXPECT_FALSE(close->activeSelf());  // not at once
    EXPECT_EQ(countdown->text, "Closes by itself in 1000 s");
    game->StepSeconds(1.1);
    ASSERT_TRUE(close->activeSelf());
    EXPECT_EQ(countdown->text, "Closes by itself in 999 s");
    EXPECT_EQ(gm.CurrentStageNo(), 2);  // the next stage waits for the ad

    const platform::ui::Rect button = OnScreen(close);
    game->Touch((button.min + button.max) * 0.5f);
    game->StepFrames(1);
    game->Release();
    game->StepFrames(3);
    EXPECT_FALSE(InterstitialShown());
    EXPECT_FALSE(sdk().interstitialShowing());
    EXPECT_TRUE(
        game->StepUntil([&] { return gm.CurrentStageNo() == 3 && gm.CurrentStage() != nullptr; }, 120));
}

}  // namespace
}  // namespace longshot::testing_support
