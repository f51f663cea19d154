#pragma once

#include <cstdint>
#include <vector>

#include "core/GameTypes.h"
#include "platform/scene/fields.h"

namespace longshot {

// An item attached to one body part of a person. A TargetNo of -1 matches every civilian.
struct ScenarioItem {
    int32_t TargetNo = -1;
    longshot::ItemType ItemType = longshot::ItemType::None;
    longshot::BodyPart BodyPart = longshot::BodyPart::Hip;

    static void Fields(platform::FieldTable<ScenarioItem>& t) {
        t.Add("TargetNo", &ScenarioItem::TargetNo)
            .Add("ItemType", &ScenarioItem::ItemType)
            .Add("BodyPart", &ScenarioItem::BodyPart);
    }
};

// One target of a stage: its look, the age and reward of the briefing, and the items it carries.
struct TargetData {
    longshot::NPCType NPCType = longshot::NPCType::BeachBabe;
    int32_t NPCMaterialType = 0;
    int32_t NPCMeshType = 0;
    int32_t NPCAge = -1;  // negative: not given
    int32_t NPCReward = 0;
    std::vector<ScenarioItem> NPCItemList;

    static void Fields(platform::FieldTable<TargetData>& t) {
        t.Add("NPCType", &TargetData::NPCType)
            .Add("NPCMaterialType", &TargetData::NPCMaterialType)
            .Add("NPCMeshType", &TargetData::NPCMeshType)
            .Add("NPCAge", &TargetData::NPCAge)
            .Add("NPCReward", &TargetData::NPCReward)
            .Add("NPCItemList", &TargetData::NPCItemList);
    }
};

}  // namespace longshot
