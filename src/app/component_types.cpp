#include "app/game_app.h"
#include "platform/render/camera.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/template.h"

namespace longshot {

void RegisterComponentTypes() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Get();
    registry.Add<platform::render::Camera>("Camera");
    registry.Add<platform::render::MeshRenderer>("MeshRenderer");
    registry.Add<platform::render::SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Add<platform::render::Light>("Light");
    registry.Add<platform::render::RenderSettings>("RenderSettings");
}

}  // namespace longshot
