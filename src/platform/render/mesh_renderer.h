#pragma once

#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform::render {

// Draws a mesh (a shape name or a composite mesh's resource path) at its object with a material.
// Static renderers are merged into one batch and cast into a shadow map drawn once; keep them still
// (moving or changing one rebuilds the batch). It draws on `layer` (layers.h) for the cameras that
// take that layer.
class MeshRenderer : public Component {
  public:
    MeshRenderer();

    std::string mesh;
    Material material;
    bool castShadows = true;
    bool isStatic = false;
    int layer = 0;

    const Mesh* ResolvedMesh() { return slot_.Resolve(mesh, sceneObject().name()); }

    static void Fields(FieldTable<MeshRenderer>& t) {
        t.Add("mesh", &MeshRenderer::mesh)
            .Add("material", &MeshRenderer::material)
            .Add("castShadows", &MeshRenderer::castShadows)
            .Add("isStatic", &MeshRenderer::isStatic)
            .Add("layer", &MeshRenderer::layer);
    }

  private:
    MeshSlot slot_;
};

}  // namespace platform::render
