#pragma once

#include <memory>

#include "platform/nav/nav_mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class NavWorld;

// Marks a stage's root: its navigation mesh is built from the static colliders under this object,
// once, when agents first need it (in the frame the stage loads). Agents walk on the mesh of the
// newest surface in the scene.
class NavMeshSurface : public Component {
  public:
    NavBuildSettings settings() const;
    void SetSettings(const NavBuildSettings& settings);

    // Builds (again) from the colliders as they are now; false when nothing walkable came of it.
    bool Build();
    // None until built, or when the last build failed.
    const NavMesh* mesh() const { return mesh_.get(); }
    // Whether a build was tried since the surface was made or its settings changed.
    bool built() const { return built_; }

    static void Fields(FieldTable<NavMeshSurface>& t) {
        t.Add("agentRadius", &NavMeshSurface::agentRadius_)
            .Add("agentHeight", &NavMeshSurface::agentHeight_)
            .Add("agentMaxClimb", &NavMeshSurface::agentMaxClimb_)
            .Add("agentMaxSlope", &NavMeshSurface::agentMaxSlope_)
            .Add("cellSize", &NavMeshSurface::cellSize_)
            .Add("cellHeight", &NavMeshSurface::cellHeight_);
    }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    float agentRadius_ = NavBuildSettings{}.agentRadius;
    float agentHeight_ = NavBuildSettings{}.agentHeight;
    float agentMaxClimb_ = NavBuildSettings{}.agentMaxClimb;
    float agentMaxSlope_ = NavBuildSettings{}.agentMaxSlope;
    float cellSize_ = NavBuildSettings{}.cellSize;
    float cellHeight_ = NavBuildSettings{}.cellHeight;
    std::unique_ptr<NavMesh> mesh_;
    bool built_ = false;
    NavWorld* world_ = nullptr;
};

}  // namespace platform
