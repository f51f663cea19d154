#include <gtest/gtest.h>

#include "e2e/harness.h"
#include "platform/log/log.h"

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

}  // namespace
}  // namespace longshot::testing_support
