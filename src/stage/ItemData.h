#pragma once

#include <vector>

#include "core/GameTypes.h"
#include "platform/scene/fields.h"

namespace longshot {

// Where an item sits on one body part: local position and Euler rotation (degrees) relative to
// that part's body.
struct ItemPosition {
    longshot::BodyPart BodyPart = longshot::BodyPart::Hip;
    platform::Vec3 Position{0};
    platform::Vec3 Rotation{0};

    static void Fields(platform::FieldTable<ItemPosition>& t) {
        t.Add("BodyPart", &ItemPosition::BodyPart)
            .Add("Position", &ItemPosition::Position)
            .Add("Rotation", &ItemPosition::Rotation);
    }
};

// One item: its type, the template copied for every person who carries it, and its placements.
struct ItemData {
    longshot::ItemType ItemType = longshot::ItemType::None;
    platform::ResourcePath ItemObject;
    std::vector<longshot::ItemPosition> ItemPosition;

    static void Fields(platform::FieldTable<ItemData>& t) {
        t.Add("ItemType", &ItemData::ItemType)
            .Add("ItemObject", &ItemData::ItemObject)
            .Add("ItemPosition", &ItemData::ItemPosition);
    }
};

}  // namespace longshot
