#pragma once

#include "platform/math/math.h"
#include "platform/scene/transform.h"

namespace platform {

// A transform's world position, rotation and scale, composed once up its parent chain (exact for
// uniform or axis-aligned scaling, like Transform::lossyScale).
struct WorldPose {
    Vec3 position{0};
    Quat rotation{kIdentity};
    Vec3 scale{1};

    static WorldPose Of(const Transform& transform);
    // The pose of a child of this pose with the local values of `child`.
    WorldPose Child(const Transform& child) const;
    Vec3 TransformPoint(const Vec3& local) const { return position + rotation * (scale * local); }
};

// Moves `transform` to a world position and rotation; its local scale stays. The second form takes
// its parent's pose as already known.
void SetWorldPose(Transform& transform, const Vec3& position, const Quat& rotation);
void SetWorldPose(Transform& transform, const Vec3& position, const Quat& rotation, const WorldPose& parent);

}  // namespace platform
