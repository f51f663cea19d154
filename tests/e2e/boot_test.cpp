#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "data/DataManager.h"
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

// A data manager that begins to read the tables only when the test lets it.
class LateDataManager : public DataManager {
  public:
    void Load(std::function<void()> complete) override { held = std::move(complete); }
    void LetLoad() { DataManager::Load(std::move(held)); }
    bool asked() const { return static_cast<bool>(held); }

  private:
    std::function<void()> held;
};

TEST(Boot, TheFlowWaitsForTheLastServiceToComplete) {
    Harness game;
    ASSERT_TRUE(game.booted());
    // Before the first frame, when the game asks its services to load, the main scene's data
    // manager makes way for one that completes late.
    platform::Scene& scene = game.runtime().scene();
    scene.DestroyImmediate(scene.Find("Main/Services/DataManager"));
    auto* late =
        scene.CreateObject("DataManager", scene.Find("Main/Services"))->AddComponent<LateDataManager>();
    ASSERT_EQ(DataManager::instance(), late);

    game.StepSeconds(3);
    GameManager* gm = GameManager::instance();
    EXPECT_TRUE(late->asked());
    EXPECT_EQ(gm->CurrentStage(), nullptr);
    EXPECT_TRUE(gm->dataError().empty());  // no stage was looked for in tables not read yet

    late->LetLoad();
    const double completed = game.runtime().time().time;
    ASSERT_TRUE(game.StepUntil([&] { return gm->CurrentStage() != nullptr; }, 120));
    EXPECT_NEAR(game.runtime().time().time - completed, 0.52, 0.05);  // 0.5 s, then 0.02 s
    EXPECT_EQ(gm->currentGameStep, GameStep::Lobby);
}

}  // namespace
}  // namespace longshot::testing_support
