#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/math/math.h"
#include "platform/nav/nav_geometry.h"
#include "platform/physics/debug_geometry.h"

namespace platform {

// How a navigation mesh is built: the walking agent's size and reach, and the grid it is sampled on.
struct NavBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;  // degrees
    // 0.3 builds a 100 × 100 street stage in about 35 ms; halving it takes about four times as long.
    float cellSize = 0.3f;
    float cellHeight = 0.1f;
};

// The walkable surface of a stage, as convex polygons that agents walk on.
class NavMesh {
  public:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh for static geometry; none when nothing walkable comes of it (the log says why).
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& settings);

    int polygonCount() const;
    // The point of the mesh nearest to `point` within `reach` (half extents of a box about it).
    bool SamplePosition(const Vec3& point, const Vec3& reach, Vec3& onMesh) const;

    // Someone standing where others walk: a disc on the ground.
    struct Disc {
        Vec3 center;
        float radius = 0;
    };
    // Where an agent of `radius` at `from` should walk, in turn, on its way to `to` so that it keeps
    // clear of `discs`: a place within 8 m (after a short step away, when it is pressed against
    // them), then the corners of the path on from there (round a building, when someone fills the
    // passage beside it); the shortest such way, or false when there is none. Passing a disc nearer
    // than touching is fine where there is room to swerve round it; discs that hold `to` itself are
    // left out, since the agent ends its path beside them.
    bool FindWayRound(const Vec3& from, float radius, const Vec3& to, std::span<const Disc> discs,
                      std::vector<Vec3>& route) const;
    // The mesh's triangles and polygon outlines, for a debug overlay.
    DebugGeometry DebugTriangles() const;

    Impl& impl() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
