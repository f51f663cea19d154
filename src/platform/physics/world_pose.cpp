#include "platform/physics/world_pose.h"

namespace platform {

WorldPose WorldPose::Of(const Transform& transform) {
    const Transform* parent = transform.parent();
    if (parent == nullptr) {
        return {transform.localPosition(), transform.localRotation(), transform.localScale()};
    }
    const WorldPose up = Of(*parent);
    return {up.TransformPoint(transform.localPosition()),
            glm::normalize(up.rotation * transform.localRotation()), up.scale * transform.localScale()};
}

void SetWorldPose(Transform& transform, const Vec3& position, const Quat& rotation) {
    const Transform* parent = transform.parent();
    if (parent == nullptr) {
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        return;
    }
    const WorldPose up = WorldPose::Of(*parent);
    const Quat inverse = glm::inverse(up.rotation);
    transform.SetLocalPosition((inverse * (position - up.position)) / up.scale);
    transform.SetLocalRotation(inverse * rotation);
}

}  // namespace platform
