#pragma once

#include <string>
#include <vector>

#include "stage/StageController.h"

namespace longshot {

// Checks a built stage against what its people and scenarios rely on: each line of the result
// names the object and the rule it breaks (empty when the stage keeps every rule). For stage
// authors and tests; the running game trusts its templates.
class StageValidator {
  public:
    static std::vector<std::string> Check(const StageController& stage);

  private:
    explicit StageValidator(const StageController& stage) : stage_(stage) {}
    void CheckPeople();
    // What the roster shows a target carrying is what its scenarios hand it.
    void CheckRosterItems();
    void CheckScenario(const Scenario& scenario);
    void CheckMember(const Scenario& scenario, size_t index, const NPCController* person, bool inLine);
    void Problem(const platform::Component& where, const std::string& what);

    const StageController& stage_;
    std::vector<std::string> problems_;
};

}  // namespace longshot
