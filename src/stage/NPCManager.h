#pragma once

#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/ServiceSingleton.h"
#include "platform/render/material.h"

namespace longshot {

// The body materials and body meshes of all people: three materials (colourways) for every kind of
// person, grouped by kind in NPCType order, and the body meshes by mesh number.
class NPCManager : public ServiceSingleton<NPCManager> {
  public:
    static constexpr int kColourways = 3;

    // Entry npcType x 3 + npcMaterialType; a plain material, with an error logged, when there is none.
    const platform::render::Material& GetNpcMaterial(longshot::NPCType npcType, int npcMaterialType) const;
    // The mesh's resource name; empty, with an error logged, when there is none.
    const std::string& GetNpcMesh(int npcMeshType) const;
    // Whether the kind, its colourway and the mesh number all name entries that exist.
    bool HasLook(longshot::NPCType npcType, int npcMaterialType, int npcMeshType) const;

    std::vector<platform::render::Material> npcBaseMaterials;
    std::vector<std::string> npcMeshs;

    static void Fields(platform::FieldTable<NPCManager>& t) {
        t.Add("npcBaseMaterials", &NPCManager::npcBaseMaterials).Add("npcMeshs", &NPCManager::npcMeshs);
    }
};

}  // namespace longshot
