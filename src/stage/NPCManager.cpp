/*
 * Looks up a person's material and mesh in flat lists, with HasLook as the silent test to make
 * before asking for a look that may not exist.
 */
#include "stage/NPCManager.h"

namespace longshot {

const platform::render::Material& NPCManager::GetNpcMaterial(longshot::NPCType npcType,
                                                             int npcMaterialType) const {
    // Static, so the returned reference stays valid after the call.
    static const platform::render::Material kPlain;
    // Kind 2 with colourway 1 gives 2 x 3 + 1, entry 7.
    const int index = static_cast<int>(npcType) * kColourways + npcMaterialType;
    if (index < 0 || index >= static_cast<int>(npcBaseMaterials.size())) {
        platform::log::Error("NPCManager has no material {} for type {} and colourway {}", index,
                             static_cast<int>(npcType), npcMaterialType);
        return kPlain;
    }
    return npcBaseMaterials[static_cast<size_t>(index)];
}

const std::string& NPCManager::GetNpcMesh(int npcMeshType) const {
    static const std::string kNone;
    if (npcMeshType < 0 || npcMeshType >= static_cast<int>(npcMeshs.size())) {
        platform::log::Error("NPCManager has no mesh {}", npcMeshType);
        return kNone;
    }
    return npcMeshs[static_cast<size_t>(npcMeshType)];
}

bool NPCManager::HasLook(longshot::NPCType npcType, int npcMaterialType, int npcMeshType) const {
    const int kind = static_cast<int>(npcType);
    // The colourway is tested by itself too: kind 0 with colourway 3 would give index 3, which is
    // kind 1's first material.
    return kind >= 0 && kind < kNPCTypeCount && npcMaterialType >= 0 && npcMaterialType < kColourways &&
           kind * kColourways + npcMaterialType < static_cast<int>(npcBaseMaterials.size()) &&
           npcMeshType >= 0 && npcMeshType < static_cast<int>(npcMeshs.size());
}

}  // namespace longshot
