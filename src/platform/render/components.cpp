#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/skinned_mesh_renderer.h"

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

}  // namespace platform::render
