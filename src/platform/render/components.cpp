/*
 * Enters the renderers, lights and render settings in their registries as they are constructed,
 * which is where the scene collector looks for them each frame. It also sets the layer of a whole
 * object tree.
 */
#include "platform/render/layers.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene_object.h"

namespace platform::render {

MeshRenderer::MeshRenderer() {
    Registry<MeshRenderer>::Add(this);
}

SkinnedMeshRenderer::SkinnedMeshRenderer() {
    Registry<SkinnedMeshRenderer>::Add(this);
}

Light::Light() {
    Registry<Light>::Add(this);
}

RenderSettings::RenderSettings() {
    Registry<RenderSettings>::Add(this);
}

void SetLayer(SceneObject& root, int layer) {
    for (MeshRenderer* renderer : root.GetComponents<MeshRenderer>()) {
        renderer->layer = layer;
    }
    for (SkinnedMeshRenderer* renderer : root.GetComponents<SkinnedMeshRenderer>()) {
        renderer->layer = layer;
    }
    // Goes down through all descendants. Renderers added afterwards keep their own layer until
    // this is called again.
    for (int i = 0; i < root.childCount(); ++i) {
        SetLayer(*root.child(i), layer);
    }
}

}  // namespace platform::render
