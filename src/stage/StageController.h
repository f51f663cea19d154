#pragma once

#include <vector>

#include "core/GameTypes.h"
#include "platform/scene/component.h"
#include "shooting/PlayerController.h"
#include "stage/NPCController.h"
#include "stage/Scenario.h"
#include "stage/TargetData.h"
#include "stage/WalkDestination.h"

namespace longshot {

// The root component of a loaded stage: fans the game flow's calls out to the stage's people and
// scenarios, hands out random walk goals weighted by area, and holds the target roster.
class StageController : public platform::Component {
  public:
    void Initialize();
    void SetGameStep(GameStep gameStep);
    void Escape();
    void CanMove(bool move);
    // A random point in one of the walk areas, each chosen with the probability of its extent ratio;
    // the stage's own position (and an error, once) when it has none.
    platform::Vec3 GetRandomDestination() const;
    // The walk area that a draw `r` in [0, 100] selects; the first when the ratios add up to less;
    // none without walk areas.
    WalkDestination* PickWalkDestination(float r) const;

    const std::vector<TargetData>& TargetDataList() const { return targetDataList; }
    longshot::PlayerController* PlayerController() const { return playerController.get(); }

    platform::Ref<longshot::PlayerController> playerController;
    std::vector<platform::Ref<NPCController>> npcControllers;
    std::vector<platform::Ref<Scenario>> scenarios;
    std::vector<platform::Ref<WalkDestination>> walkDestinations;
    std::vector<TargetData> targetDataList;

    static void Fields(platform::FieldTable<StageController>& t) {
        t.Add("playerController", &StageController::playerController)
            .Add("npcControllers", &StageController::npcControllers)
            .Add("scenarios", &StageController::scenarios)
            .Add("walkDestinations", &StageController::walkDestinations)
            .Add("targetDataList", &StageController::targetDataList);
    }

  private:
    mutable bool reportedNoWalkAreas_ = false;
};

}  // namespace longshot
