#pragma once

#include <set>
#include <utility>
#include <vector>

#include "core/GameTypes.h"
#include "core/ServiceSingleton.h"
#include "stage/ItemData.h"

namespace longshot {

// Builds copies of carried items (a hot dog, a business bag) attached to a body part.
class ItemManager : public ServiceSingleton<ItemManager> {
  public:
    // A copy of the first item of `itemType` that has a placement for `bodyPart`, made a child of
    // `parent` at that placement; none when no item of that type has one. An item of the type without
    // a placement for the part is passed over (and reported once).
    platform::SceneObject* GenerateItem(longshot::ItemType itemType, longshot::BodyPart bodyPart,
                                        platform::Transform* parent);

    std::vector<ItemData> itemDatas;

    static void Fields(platform::FieldTable<ItemManager>& t) { t.Add("itemDatas", &ItemManager::itemDatas); }

  private:
    std::set<std::pair<longshot::ItemType, longshot::BodyPart>> reportedMissingPlacements_;
};

}  // namespace longshot
