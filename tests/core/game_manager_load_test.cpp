/*
 * Checks that GameManager::Load asks seven services to load in a fixed order, without waiting for
 * one before asking the next, and reports back once, after the last completion. Each service is
 * replaced by a subclass whose load does no work and only stores its completion, so the test
 * chooses when and in which order the loads finish. The fixture puts these subclasses in the scene
 * before GameManager is added. The noted names and held completions live in file-level variables,
 * which the fixture empties around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "monetisation/AdMediator.h"
#include "monetisation/EventReporter.h"
#include "shooting/BulletManager.h"
#include "shooting/InputManager.h"
#include "ui/UIManager.h"

namespace longshot {
namespace {

// The services whose loads were asked for, in order, and the completions they still hold.
std::vector<std::string> asked;
std::map<std::string, std::function<void()>> held;

// Stands in for a service: its load is noted and completes only when the test says so.
template <class Service>
class HeldService : public Service {
  public:
    void Load(std::function<void()> complete) override {
        // The name is taken from the service, not from HeldService, so that it matches the entries
        // of kLoadOrder.
        const std::string& name = platform::TypeName<Service>();
        asked.push_back(name);
        held[name] = std::move(complete);
    }
};

const std::vector<std::string> kLoadOrder = {"UserDataManager", "EventReporter", "BulletManager",
                                             "InputManager",    "DataManager",   "UIManager",
                                             "AdMediator"};

class GameManagerLoadTest : public ::testing::Test {
  protected:
    GameManagerLoadTest() {
        asked.clear();
        held.clear();
        platform::Scene& scene = runtime.scene();
        scene.CreateObject("UserDataManager")->AddComponent<HeldService<UserDataManager>>();
        scene.CreateObject("EventReporter")->AddComponent<HeldService<EventReporter>>();
        scene.CreateObject("BulletManager")->AddComponent<HeldService<BulletManager>>();
        scene.CreateObject("InputManager")->AddComponent<HeldService<InputManager>>();
        scene.CreateObject("DataManager")->AddComponent<HeldService<DataManager>>();
        scene.CreateObject("UIManager")->AddComponent<HeldService<UIManager>>();
        scene.CreateObject("AdMediator")->AddComponent<HeldService<AdMediator>>();
        game = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    }
    // Runs before the runtime member is destroyed, so the held completions go while the objects
    // they may refer to still exist.
    ~GameManagerLoadTest() override {
        asked.clear();
        held.clear();
    }

    platform::Runtime runtime;
    GameManager* game = nullptr;
};

TEST_F(GameManagerLoadTest, AsksTheSevenServicesInOrderWithoutWaitingInBetween) {
    int finished = 0;
    game->Load([&] { ++finished; });
    EXPECT_EQ(asked, kLoadOrder);  // all asked while none has completed
    EXPECT_EQ(finished, 0);
}

// Each service in turn is the one that completes last.
class GameManagerLateLoadTest : public GameManagerLoadTest,
                                public ::testing::WithParamInterface<std::string> {};

TEST_P(GameManagerLateLoadTest, FinishesOnceTheLastCompletionHasArrived) {
    int finished = 0;
    game->Load([&] { ++finished; });
    // Stops the test if a completion is missing, because at() below would throw for it.
    ASSERT_EQ(held.size(), kLoadOrder.size());
    for (const std::string& service : kLoadOrder) {
        if (service != GetParam()) {
            held.at(service)();
        }
    }
    EXPECT_EQ(finished, 0);
    held.at(GetParam())();
    EXPECT_EQ(finished, 1);
}

// The service's name becomes the end of the test's name, so the entries of kLoadOrder must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(EachService, GameManagerLateLoadTest, ::testing::ValuesIn(kLoadOrder),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace longshot
