#pragma once

#include <memory>

#include "platform/frame/run_local.h"
#include "platform/frame/stopwatch.h"
#include "platform/math/math.h"
#include "platform/physics/debug_geometry.h"

namespace platform {

class NavMesh;
class NavMeshAgent;
class NavMeshSurface;

// The navigation of one run: the newest surface's mesh and the crowd of agents walking on it. Every
// frame, after the frame hooks, agents take their searches and holds, the crowd steps by the frame's
// game time, and each agent moves its object.
class NavWorld : public RunLocal<NavWorld> {
  public:
    // Agents wider than this count as this wide.
    static constexpr float kMaxAgentRadius = 1.0f;
    static constexpr int kMaxAgents = 256;

    // Updates in the runtime's animation phase, after the frame hooks.
    explicit NavWorld(Runtime& runtime);
    ~NavWorld();

    // The mesh agents walk on (built now if it was not yet), or none without a surface.
    const NavMesh* mesh();
    // Moves every agent by `seconds` of game time (the frame loop calls this).
    void Update(float seconds);
    // The walkable mesh as triangles and outlines, for a debug overlay.
    DebugGeometry DebugMesh();
    // The time spent inside the crowd library's own updates so far, for profiles.
    double librarySeconds() const { return library_.seconds(); }

    struct Impl;

  private:
    friend class NavMeshSurface;
    friend class NavMeshAgent;

    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void SurfaceRebuilt(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // Whether the mesh has a place near `target` for the agent.
    bool HasPlaceNear(const Vec3& target, const NavMeshAgent& agent);
    bool PathPending(const NavMeshAgent& agent) const;

    std::unique_ptr<Impl> impl_;
    Stopwatch library_;
};

}  // namespace platform
