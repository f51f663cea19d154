#include "stage/StageController.h"

#include "platform/frame/random.h"

namespace longshot {

// The stage's people, crowd scenarios and sniper controls join these fan-outs as they are built;
// until then a stage is its geometry, walk areas and roster, and the calls have nothing to reach.
void StageController::Initialize() {}

void StageController::SetGameStep(GameStep) {}

void StageController::Escape() {}

void StageController::CanMove(bool) {}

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
