/*
 * Boots the real game on a user folder that already holds a banner list, its picture and today's
 * period number, then checks on which screens the banner is visible. The folder must be filled
 * before the harness starts, because the service decides between cache and download as it starts
 * up. The test then moves the game from step to step and gives the banner one frame to follow each
 * change.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/GameManager.h"
#include "e2e/harness.h"
#include "monetisation/NRBannerAds.h"
#include "platform/media/media_fixtures.h"
#include "platform/net/reachability.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/temp_folder.h"
#include "platform/ui/image.h"

namespace longshot {
namespace {

// The real game with a banner list cached in this period: the banner shows on the lobby and
// result screens and never in play.
TEST(BannerScreens, TheBannerShowsOnTheLobbyAndResultScreensAndNeverInPlay) {
    ::testing_support::TempFolder user;
    ::testing_support::WriteFile(user / "cache" / "ingamebanner.txt",
                                 "1\n5\nhttp://127.0.0.1:1/files/c.png\napp.one\n");
    ::testing_support::WriteFile(user / "cache" / "c.png", ::testing_support::PngBytes(96, 32));
    using namespace std::chrono;
    // Whole days since 1 January 2019 in UTC, the number the banner service uses as its period.
    // The division drops the hours already begun, so the value stays the same until midnight UTC.
    const auto days =
        duration_cast<hours>(system_clock::now() - sys_days{year{2019} / January / 1}).count() / 24;
    platform::storage::PreferenceStore::Open(user / "prefs.sqlite3")
        ->SetInt("ingamebannerTime", static_cast<int>(days));

    platform::net::OverrideReachable(true);
    testing_support::Harness::Options options;
    options.userDir = user.path();
    testing_support::Harness game(options);
    ASSERT_TRUE(game.booted());
    const auto gameStep = [] { return GameManager::instance()->currentGameStep; };
    const auto bannerShown = [] { return NRBannerAds::instance()->bannerArea->activeSelf(); };
    // Goes through the singleton on every call, so it may be called only once the game has booted.
    EXPECT_FALSE(bannerShown());  // not on the loading screen
    ASSERT_TRUE(game.StepUntil(
        [&] { return GameManager::instance()->CurrentStage() && gameStep() == GameStep::Lobby; }, 120));
    game.StepFrames(1);
    EXPECT_TRUE(NRBannerAds::instance()->ready);
    EXPECT_TRUE(bannerShown());
    // 96 by 32 is the size of the picture written above, so the image on screen is the cached one.
    EXPECT_EQ(NRBannerAds::instance()
                  ->bannerImageArea->GetComponent<platform::ui::Image>()
                  ->currentSprite()
                  ->pixelSize,
              platform::Vec2(96, 32));

    // The steps are entered directly, without playing the stage, since only the change of screen
    // matters here.
    GameManager::instance()->InGame();
    game.StepFrames(1);
    EXPECT_FALSE(bannerShown());
    GameManager::instance()->Result();
    game.StepFrames(1);
    EXPECT_TRUE(bannerShown());
    platform::net::OverrideReachable(std::nullopt);
}

}  // namespace
}  // namespace longshot
