/*
 * Converts between a transform's local values and its pose in the world. Reading climbs to the
 * root by recursion and composes back down through `Child`; writing takes the parent's pose and
 * expresses the wanted one relative to it.
 */
#include "platform/physics/world_pose.h"

namespace platform {

WorldPose WorldPose::Of(const Transform& transform) {
    const Transform* parent = transform.parent();
    if (parent == nullptr) {
        return {transform.localPosition(), transform.localRotation(), transform.localScale()};
    }
    return Of(*parent).Child(transform);
}

WorldPose WorldPose::Child(const Transform& child) const {
    // Products of unit rotations stay unit rotations to well within what the simulation needs.
    return {TransformPoint(child.localPosition()), rotation * child.localRotation(),
            scale * child.localScale()};
}

void SetWorldPose(Transform& transform, const Vec3& position, const Quat& rotation) {
    const Transform* parent = transform.parent();
    if (parent == nullptr) {
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        return;
    }
    SetWorldPose(transform, position, rotation, WorldPose::Of(*parent));
}

void SetWorldPose(Transform& transform, const Vec3& position, const Quat& rotation, const WorldPose& parent) {
    const Quat inverse = glm::inverse(parent.rotation);
    // Undoes `TransformPoint` in reverse order: position, then rotation, then scale. Under an
    // unrotated parent at x = 10 with scale 2, world x = 16 becomes (16 - 10) / 2 = 3.
    transform.SetLocalPosition((inverse * (position - parent.position)) / parent.scale);
    transform.SetLocalRotation(inverse * rotation);
}

}  // namespace platform
