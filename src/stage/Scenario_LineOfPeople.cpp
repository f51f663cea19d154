/*
 * Keeps linePeople as the queue, where a person's index is also the line point to stand on. The
 * head's arrival starts the serving delay, and Serve removes the head and sends the others
 * forward, which brings on the next arrival. Meanwhile RecursiveCallPeople appends newcomers from
 * peoples at random intervals, independent of the serving.
 */
#include "stage/Scenario_LineOfPeople.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/frame/random.h"
#include "stage/StageController.h"

namespace longshot {
namespace {

constexpr float kCallMin = 2;
constexpr float kCallMax = 5;
constexpr float kServing = 3;

}  // namespace

void Scenario_LineOfPeople::Initialize() {
    // Clamped to the list: with 5 people, -1 gives 0 and 8 gives 5.
    const size_t starting = std::min(static_cast<size_t>(std::max(peopleCallNo, 0)), peoples.size());
    linePeople.assign(peoples.begin(), peoples.begin() + static_cast<std::ptrdiff_t>(starting));
}

void Scenario_LineOfPeople::GameStart() {
    WalkPeople();
    RecursiveCallPeople();
}

void Scenario_LineOfPeople::WalkPeople() {
    for (size_t i = 0; i < linePeople.size(); ++i) {
        WalkPeople(i);
    }
}

void Scenario_LineOfPeople::WalkPeople(size_t i) {
    NPCController* person = linePeople[i].get();
    if (i > 0) {
        person->Walk(LinePoint(i), nullptr);
        return;
    }
    person->Walk(LinePoint(0), [this, person] {
        // Turns to face the shopkeeper, upright whatever the counter's height.
        platform::Vec3 keeper = shopKeeper->transform().position();
        keeper.y = person->transform().position().y;
        person->transform().LookAt(keeper);
        const platform::Ref<NPCController> head(person);
        After(kServing, [this, head] {
            if (head) {
                Serve(*head);
            }
        });
    });
}

void Scenario_LineOfPeople::RecursiveCallPeople() {
    if (peopleCallNo >= static_cast<int32_t>(peoples.size())) {
        return;
    }
    After(platform::Random::Range(kCallMin, kCallMax), [this] {
        linePeople.push_back(peoples[static_cast<size_t>(peopleCallNo)]);
        // Walks just the newcomer; sending the head again would start a second serving on its
        // arrival.
        WalkPeople(linePeople.size() - 1);
        ++peopleCallNo;
        RecursiveCallPeople();
    });
}

void Scenario_LineOfPeople::Serve(NPCController& head) {
    GiveItem(head, scenarioItems);
    // Lets the person draw walks of its own from now on, which it must not do while in line.
    head.AddNPCState(NPCState::Walk);
    head.Walk(GameManager::instance()->CurrentStage()->GetRandomDestination(), nullptr);
    // Erased before WalkPeople, so that the person at index 1 moves to 0 and becomes the next
    // head.
    std::erase(linePeople, platform::Ref<NPCController>(&head));
    WalkPeople();
}

}  // namespace longshot
