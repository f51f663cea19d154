#include "stage/NPCManager.h"

namespace longshot {

const platform::render::Material& NPCManager::GetNpcMaterial(longshot::NPCType npcType,
                                                             int npcMaterialType) const {
    static const platform::render::Material kPlain;
    const int index = static_cast<int>(npcType) * 3 + npcMaterialType;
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

}  // namespace longshot
