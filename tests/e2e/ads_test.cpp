#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "e2e/game_test.h"
#include "monetisation/AdManager.h"
#include "monetisation/AdMediator.h"
#include "platform/net/reachability.h"
#include "platform/sdk/ad_mediation_sdk.h"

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

}  // namespace
}  // namespace longshot::testing_support
