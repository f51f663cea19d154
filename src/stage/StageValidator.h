#pragma once

#include <string>
#include <vector>

#include "stage/StageController.h"

namespace longshot {

// Checks a built stage against what its people, scenarios and screens rely on: each line of the
// result is "<object path from the stage>: <the rule it breaks>" (empty when the stage keeps every
// rule). The looks, items and HUD rules use the running game's NPCManager, ItemManager and HUD. For
// stage authors, `--validate` and tests; the running game trusts its templates.
class StageValidator {
  public:
    static std::vector<std::string> Check(const StageController& stage);

  private:
    explicit StageValidator(const StageController& stage) : stage_(stage) {}
    void CheckPeople();
    void CheckWalkAreas();
    // An agent, an animator, a renderer and a ragdoll of every body part with a person's collider.
    void CheckPersonParts(const NPCController& person);
    // Each roster entry names looks that exist, is dressed so on its carrier, and fits the HUD.
    void CheckRosterLooks();
    // Every item handed out or shown has a placement on its body part.
    void CheckItemPlacements();
    // What the roster shows a target carrying is what its scenarios hand it.
    void CheckRosterItems();
    void CheckScenario(const Scenario& scenario);
    void CheckMember(const Scenario& scenario, size_t index, const NPCController* person, bool inLine);
    void Problem(const platform::Component& where, const std::string& what);

    const StageController& stage_;
    std::vector<std::string> problems_;
};

}  // namespace longshot
