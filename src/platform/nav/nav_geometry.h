#pragma once

#include <vector>

#include "platform/math/math.h"
#include "platform/scene/scene_object.h"

namespace platform {

// Static solids to build a navigation mesh from: their surface triangles, and their volumes, inside
// which nothing is walkable (the ground under a closed building or crate).
struct NavGeometry {
    struct Volume {
        std::vector<float> footprint;  // a convex outline seen from above: x, y, z per corner (y unused)
        float minY = 0;
        float maxY = 0;
    };
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices each, wound so that their normals face outwards
    std::vector<Volume> volumes;

    void AddSolidBox(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

// Every static collider under `root` (active, enabled, not a trigger, on no rigid body). Spheres and
// capsules count as the boxes around them.
NavGeometry CollectStaticGeometry(const SceneObject& root);

}  // namespace platform
