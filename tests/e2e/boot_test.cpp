#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "e2e/harness.h"
#include "platform/log/log.h"
#include "platform/storage/preference_store.h"

namespace longshot::testing_support {
namespace {

TEST(Boot, TheMainSceneBootsHeadlessAndStepsGameTime) {
    platform::log::Capture capture;
    Harness game;
    ASSERT_TRUE(game.booted());
    EXPECT_TRUE(capture.Contains("Scene Scenes/Main loaded"));
    EXPECT_NE(game.runtime().scene().Find("Main"), nullptr);
    game.StepSeconds(1.0);
    EXPECT_EQ(game.runtime().time().frameCount, 60u);
    game.Touch({100, 50});
    EXPECT_EQ(platform::input::touchCount(), 1);
    EXPECT_EQ(platform::input::pointerPosition(), platform::Vec2(100, 50));
    game.Release();
    EXPECT_EQ(platform::input::touchCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(game.userDir() / "longshot.log"));
}

TEST(Boot, AMissingMainSceneFailsTheBootWithAMessage) {
    platform::log::Capture capture;
    Harness::Options options;
    options.resourcesDir = "/nonexistent-longshot-resources";
    Harness game(options);
    EXPECT_FALSE(game.booted());
    EXPECT_TRUE(capture.Contains("Scenes/Main could not be loaded"));
}

TEST(Boot, ASecondBootInTheProcessStartsWithNothingOfTheFirst) {
    {
        Harness first;
        ASSERT_TRUE(first.booted());
        first.StepFrames(2);
        first.Touch({100, 50});  // still held when that run ends
    }
    Harness second;
    ASSERT_TRUE(second.booted());
    EXPECT_EQ(platform::input::touchCount(), 0);
    EXPECT_EQ(GameManager::instance()->sceneObject().scene(), &second.runtime().scene());
    EXPECT_EQ(platform::storage::Preferences().file(), second.userDir() / "prefs.sqlite3");
}

}  // namespace
}  // namespace longshot::testing_support
