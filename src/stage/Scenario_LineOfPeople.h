#pragma once

#include <cstdint>
#include <vector>

#include "stage/Scenario.h"

namespace longshot {

// A queue at a counter, served one person at a time: the head turns to the shopkeeper, is handed
// its item 3 s later and walks off, and everybody moves up one place; newcomers join the end 2 to 5
// s apart. Line point 0 is the head's place at the counter, point i the i-th place behind it.
class Scenario_LineOfPeople : public Scenario {
  public:
    void Initialize() override;
    void GameStart() override;

    // In the template: how many of the first people already stand in the line at stage load; then
    // the index of the next person to call.
    int32_t peopleCallNo = 0;
    platform::Ref<NPCController> shopKeeper;
    std::vector<ScenarioItem> scenarioItems;

    static void Fields(platform::FieldTable<Scenario_LineOfPeople>& t) {
        AddScenarioFields(t);
        t.Add("peopleCallNo", &Scenario_LineOfPeople::peopleCallNo)
            .Add("shopKeeper", &Scenario_LineOfPeople::shopKeeper)
            .Add("scenarioItems", &Scenario_LineOfPeople::scenarioItems);
    }

    const std::vector<platform::Ref<NPCController>>& LinePeople() const { return linePeople; }

  private:
    void RecursiveCallPeople();
    // Everybody in the line walks to their place.
    void WalkPeople();
    void WalkPeople(size_t i);
    void Serve(NPCController& head);

    std::vector<platform::Ref<NPCController>> linePeople;
};

}  // namespace longshot
