#pragma once

#include <cstdint>
#include <vector>

#include "stage/Scenario.h"

namespace longshot {

// People walk into a shop one after another (2 to 5 s apart), stay inside 3 s out of sight and come
// out with what the shop hands them, then go about their own business. Line point 0 is the door.
class Scenario_EnterShop : public Scenario {
  public:
    void GameStart() override;

    std::vector<ScenarioItem> scenarioItems;

    static void Fields(platform::FieldTable<Scenario_EnterShop>& t) {
        AddScenarioFields(t);
        t.Add("scenarioItems", &Scenario_EnterShop::scenarioItems);
    }

  private:
    void RecursiveCallPeople();
    void WalkPeople(size_t no);
    void GoInside(NPCController& person);
    void ComeOut(NPCController& person);

    int32_t callPeopleCount = 0;
};

}  // namespace longshot
