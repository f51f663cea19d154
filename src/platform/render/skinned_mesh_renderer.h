#pragma once

#include <string>
#include <vector>

#include "platform/render/level_of_detail.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform::render {

// Draws a figure: each piece of the shared mesh that names a body part follows that part's bone
// (`bones[bodyPart]`, an object that animation or the ragdoll moves); the other pieces, and pieces
// whose bone is missing, follow this renderer's object. People have 11 body parts, Hip (0) to
// RightLowerLeg (10). While it looks small it draws its mesh's coarse version, if the mesh names one.
// It draws on `layer` (layers.h) for the cameras that take that layer.
class SkinnedMeshRenderer : public Component {
  public:
    SkinnedMeshRenderer();

    std::string sharedMesh;
    Material material;
    std::vector<Ref<SceneObject>> bones;
    bool castShadows = true;
    int layer = 0;

    const Mesh* ResolvedMesh() { return slot_.Resolve(sharedMesh, sceneObject().name()); }
    // What it drew last frame, kept by the renderer to choose the next frame's level of detail.
    DetailState& detail() { return detail_; }

    static void Fields(FieldTable<SkinnedMeshRenderer>& t) {
        t.Add("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
            .Add("material", &SkinnedMeshRenderer::material)
            .Add("bones", &SkinnedMeshRenderer::bones)
            .Add("castShadows", &SkinnedMeshRenderer::castShadows)
            .Add("layer", &SkinnedMeshRenderer::layer);
    }

  private:
    MeshSlot slot_;
    DetailState detail_;
};

}  // namespace platform::render
