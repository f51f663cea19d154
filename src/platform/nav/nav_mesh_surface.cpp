/*
 * Builds a navigation mesh from the static colliders under an object and keeps NavWorld informed,
 * because the crowd there walks on a raw pointer to the mesh owned here. New settings only mark
 * the surface as unbuilt; NavWorld builds the newest surface when it next needs a mesh.
 */
#include "platform/nav/nav_mesh_surface.h"

#include <chrono>

#include "platform/log/log.h"
#include "platform/nav/nav_world.h"
#include "platform/scene/scene_object.h"

namespace platform {

NavBuildSettings NavMeshSurface::settings() const {
    return {agentRadius_, agentHeight_, agentMaxClimb_, agentMaxSlope_, cellSize_, cellHeight_};
}

void NavMeshSurface::SetSettings(const NavBuildSettings& s) {
    agentRadius_ = s.agentRadius;
    agentHeight_ = s.agentHeight;
    agentMaxClimb_ = s.agentMaxClimb;
    agentMaxSlope_ = s.agentMaxSlope;
    cellSize_ = s.cellSize;
    cellHeight_ = s.cellHeight;
    built_ = false;
}

bool NavMeshSurface::Build() {
    const auto start = std::chrono::steady_clock::now();
    const NavGeometry geometry = CollectStaticGeometry(sceneObject());
    mesh_ = NavMesh::Build(geometry, settings());
    // Set on failure too, so NavWorld does not repeat a hopeless build every frame.
    built_ = true;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!mesh_) {
        log::Error("No navigation mesh for '{}' ({} static triangles)", sceneObject().name(),
                   geometry.triangleCount());
    } else {
        log::Info("Navigation mesh for '{}': {} polygons from {} static triangles in {:.1f} ms",
                  sceneObject().name(), mesh_->polygonCount(), geometry.triangleCount(), ms);
    }
    // The assignment above freed the old mesh, so a crowd made on it has to go, even if the new
    // mesh landed at the same address.
    if (world_ != nullptr) {
        world_->SurfaceRebuilt(*this);
    }
    return mesh_ != nullptr;
}

void NavMeshSurface::OnCreated() {
    world_ = &NavWorld::Get();
    world_->AddSurface(*this);
}

void NavMeshSurface::OnDestroyed() {
    if (world_ != nullptr) {
        world_->RemoveSurface(*this);
        world_ = nullptr;
    }
}

}  // namespace platform
