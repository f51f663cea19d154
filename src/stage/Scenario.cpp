/*
 * Gives scenarios their shared tools: world positions of line points, delayed steps that lapse
 * once the scenario is switched off, and the handing out of items.
 */
#include "stage/Scenario.h"

#include <algorithm>

#include "core/GameManager.h"
#include "stage/ItemManager.h"

namespace longshot {

platform::Vec3 Scenario::LinePoint(size_t index) const {
    // Adds the offset unrotated: position (10, 0, 5) and offset (0, 0, 2) give (10, 0, 7).
    return transform().position() + linePoints[index];
}

void Scenario::After(float seconds, std::function<void()> step) {
    StartRoutine(GameManager::Delay(seconds, [this, step = std::move(step)] {
        if (enabled()) {
            step();
        }
    }));
}

void Scenario::GiveItem(NPCController& person, const std::vector<ScenarioItem>& items) {
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&](const ScenarioItem& i) { return i.TargetNo == person.TargetNo(); });
    if (item == items.end()) {
        return;
    }
    // The ragdoll component must exist, but the part's body may be missing: the person's own
    // transform is then used.
    platform::Rigidbody* body = person.RagdollController()->GetRagdollRigidbody(item->BodyPart);
    ItemManager::instance()->GenerateItem(item->ItemType, item->BodyPart,
                                          body != nullptr ? &body->transform() : &person.transform());
}

}  // namespace longshot
