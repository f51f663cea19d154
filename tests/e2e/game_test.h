#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/GameManager.h"
#include "e2e/harness.h"
#include "platform/net/reachability.h"
#include "stage/StageController.h"

namespace longshot::testing_support {

// A test that plays the real game: booted headless, with the network taken to be reachable.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::net::OverrideReachable(true);
        game = std::make_unique<Harness>();
        ASSERT_TRUE(game->booted());
    }
    void TearDown() override {
        game.reset();
        platform::net::OverrideReachable(std::nullopt);
    }
    // Steps until the saved stage is loaded and its lobby entered; none if that never comes.
    StageController* StageInLobby() {
        const bool reached = game->StepUntil(
            [] {
                GameManager* gm = GameManager::instance();
                return gm->CurrentStage() != nullptr && gm->currentGameStep == GameStep::Lobby;
            },
            120);
        EXPECT_TRUE(reached);
        return reached ? GameManager::instance()->CurrentStage() : nullptr;
    }
    // Puts the stage's own people and scenarios away, so that a test can bring its own.
    static void ClearStreet(StageController& stage) {
        for (const auto& npc : stage.npcControllers) {
            npc->sceneObject().SetActive(false);
        }
        for (const auto& scenario : stage.scenarios) {
            scenario->sceneObject().SetActive(false);
        }
    }

    std::unique_ptr<Harness> game;
};

}  // namespace longshot::testing_support
