/*
 * Sends people through the door in a chain of delayed steps. RecursiveCallPeople schedules one
 * call at a time, and each person's trip then goes on through Walk's arrival callback and After.
 * Switching the scenario off ends the chain, because After then skips its step.
 */
#include "stage/Scenario_EnterShop.h"

#include "core/GameManager.h"
#include "platform/frame/random.h"
#include "stage/StageController.h"

namespace longshot {
namespace {

constexpr float kCallMin = 2;
constexpr float kCallMax = 5;
constexpr float kInside = 3;

}  // namespace

void Scenario_EnterShop::GameStart() {
    RecursiveCallPeople();
}

void Scenario_EnterShop::RecursiveCallPeople() {
    if (callPeopleCount >= static_cast<int32_t>(peoples.size())) {
        return;
    }
    After(platform::Random::Range(kCallMin, kCallMax), [this] {
        WalkPeople(static_cast<size_t>(callPeopleCount));
        ++callPeopleCount;
        // The next delay starts when this one ends, so the calls stay in list order.
        RecursiveCallPeople();
    });
}

void Scenario_EnterShop::WalkPeople(size_t no) {
    NPCController* person = peoples[no].get();
    person->Walk(LinePoint(0), [this, person] { GoInside(*person); });
}

void Scenario_EnterShop::GoInside(NPCController& person) {
    person.sceneObject().SetActive(false);
    // Held as a Ref and tested again later, as the person may be gone after the wait.
    const platform::Ref<NPCController> inside(&person);
    After(kInside, [this, inside] {
        if (inside) {
            ComeOut(*inside);
        }
    });
}

void Scenario_EnterShop::ComeOut(NPCController& person) {
    GiveItem(person, scenarioItems);
    person.transform().SetPosition(LinePoint(0));
    person.sceneObject().SetActive(true);
    person.Walk(GameManager::instance()->CurrentStage()->GetRandomDestination(), nullptr);
}

}  // namespace longshot
