#pragma once

#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "stage/NPCController.h"
#include "stage/TargetData.h"

namespace longshot {

// A choreography of a group of people for the length of the mission: it starts when play starts
// and stops for good at the first bullet impact, when everybody runs. Stopping only switches the
// component off; the scenario's pending timed steps still come, and each does nothing then.
class Scenario : public platform::Component {
  public:
    // Stage load.
    virtual void Initialize() {}
    // The mission starts.
    virtual void GameStart() {}
    // The first bullet impact: the scenario stops and sends nobody anywhere again.
    virtual void Escape() { SetEnabled(false); }

    // The people of the scenario, in the order they are called.
    std::vector<platform::Ref<NPCController>> peoples;
    // Offsets from the scenario's position: the places people walk to.
    std::vector<platform::Vec3> linePoints;

  protected:
    template <class T>
    static void AddScenarioFields(platform::FieldTable<T>& t) {
        t.Add("peoples", static_cast<std::vector<platform::Ref<NPCController>> T::*>(&Scenario::peoples))
            .Add("linePoints", static_cast<std::vector<platform::Vec3> T::*>(&Scenario::linePoints));
    }

    // Where line point `index` lies in the world.
    platform::Vec3 LinePoint(size_t index) const;
    // After `seconds` of game time, runs `step` if the scenario is still going by then.
    void After(float seconds, std::function<void()> step);
    // Hands `person` the first of `items` meant for its target number, on that item's body part.
    static void GiveItem(NPCController& person, const std::vector<ScenarioItem>& items);
};

}  // namespace longshot
