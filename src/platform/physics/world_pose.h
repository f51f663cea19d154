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
    Vec3 TransformPoint(const Vec3& local) const { return position + rotation * (scale * local); }
};

// Moves `transform` to a world position and rotation; its local scale stays.
void SetWorldPose(Transform& transform, const Vec3& position, const Quat& rotation);

}  // namespace platform
