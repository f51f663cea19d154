/*
 * Passes start, escape and hold calls on to people and scenarios, and turns a random draw into a
 * walk goal. Initialize comes first and readies people before scenarios. People call back to
 * GetRandomDestination through GameManager, even during Initialize if their first draw is Walk.
 */
#include "stage/StageController.h"

#include "platform/frame/random.h"
#include "platform/log/log.h"

namespace longshot {

void StageController::Initialize() {
    for (const auto& npc : npcControllers) {
        npc->Initialize();
    }
    for (const auto& scenario : scenarios) {
        scenario->Initialize();
    }
}

// Steps other than InGame and Result change nothing here; a stage without a player still starts
// its scenarios.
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
    if (const WalkDestination* area = PickWalkDestination(platform::Random::Range(0.0f, 100.0f))) {
        return area->GetRandomDestination();
    }
    // A damaged stage without walk areas: people keep to the stage's middle rather than crash it.
    if (!reportedNoWalkAreas_) {
        reportedNoWalkAreas_ = true;
        platform::log::Error("Stage '{}' has no walk areas: its people have nowhere to walk",
                             sceneObject().name());
    }
    return transform().position();
}

// With ratios 30 and 70, a draw of 50 passes the first area, leaving 20, and picks the second.
WalkDestination* StageController::PickWalkDestination(float r) const {
    WalkDestination* first = nullptr;
    for (const auto& area : walkDestinations) {
        if (!area) {
            continue;
        }
        if (r < area->ExtentRatio()) {
            return area.get();
        }
        r -= area->ExtentRatio();
        first = first != nullptr ? first : area.get();
    }
    // Ratios 30 and 50 leave a draw of 90 at 10 after both areas, so the first is taken.
    return first;
}

}  // namespace longshot
