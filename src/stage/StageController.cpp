#include "stage/StageController.h"

#include "platform/frame/random.h"

namespace longshot {

void StageController::Initialize() {
    for (const auto& npc : npcControllers) {
        npc->Initialize();
    }
    for (const auto& scenario : scenarios) {
        scenario->Initialize();
    }
}

void StageController::SetGameStep(GameStep gameStep) {
    if (gameStep == GameStep::InGame) {
        if (playerController) {
            playerController->AddListener();
        }
        for (const auto& scenario : scenarios) {
            scenario->GameStart();
        }
    } else if (gameStep == GameStep::Result && playerController) {
        playerController->RemoveListener();
    }
}

void StageController::Escape() {
    for (const auto& npc : npcControllers) {
        npc->Escape();
    }
    for (const auto& scenario : scenarios) {
        scenario->Escape();
    }
}

void StageController::CanMove(bool move) {
    for (const auto& npc : npcControllers) {
        npc->CanMove(move);
    }
}

platform::Vec3 StageController::GetRandomDestination() const {
    return PickWalkDestination(platform::Random::Range(0.0f, 100.0f))->GetRandomDestination();
}

WalkDestination* StageController::PickWalkDestination(float r) const {
    for (const auto& area : walkDestinations) {
        if (r < area->ExtentRatio()) {
            return area.get();
        }
        r -= area->ExtentRatio();
    }
    return walkDestinations.front().get();
}

}  // namespace longshot
