/*
 * Searches itemDatas in order for an item that matches the type and has a placement for the body
 * part, then attaches a copy of its template there. The order of the list therefore decides
 * between several items of one type.
 */
#include "stage/ItemManager.h"

#include <algorithm>

#include "platform/scene/template.h"

namespace longshot {

platform::SceneObject* ItemManager::GenerateItem(longshot::ItemType itemType, longshot::BodyPart bodyPart,
                                                 platform::Transform* parent) {
    for (const ItemData& item : itemDatas) {
        if (item.ItemType != itemType) {
            continue;
        }
        const auto placement = std::find_if(item.ItemPosition.begin(), item.ItemPosition.end(),
                                            [&](const ItemPosition& p) { return p.BodyPart == bodyPart; });
        if (placement == item.ItemPosition.end()) {
            // emplace reports true only for a new pair, so repeated requests do not fill the log.
            if (reportedMissingPlacements_.emplace(itemType, bodyPart).second) {
                platform::log::Error("Item {} ({}) has no placement for body part {}",
                                     static_cast<int>(itemType), item.ItemObject.path,
                                     static_cast<int>(bodyPart));
            }
            continue;
        }
        platform::SceneObject* copy =
            platform::Instantiate(item.ItemObject.path, parent != nullptr ? &parent->sceneObject() : nullptr);
        // A template that cannot be made ends the search: null is returned and no later item is
        // tried.
        if (copy != nullptr) {
            copy->transform().SetLocalPosition(placement->Position);
            copy->transform().SetLocalRotation(platform::FromEuler(placement->Rotation));
        }
        return copy;
    }
    return nullptr;
}

}  // namespace longshot
