/*
 * Derives world poses from local ones on demand by climbing the parent chain through the owning
 * objects. No world value is cached, so a change to an ancestor shows at once and each query costs
 * a step per ancestor. The world setters convert into the parent's space and store only local
 * values.
 */
#include "platform/scene/transform.h"

#include "platform/scene/scene_object.h"

namespace platform {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p != nullptr ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    owner_.SetParent(parent != nullptr ? &parent->sceneObject() : nullptr, keepWorldPose);
}

Mat4 Transform::localToWorld() const {
    const Mat4 local = ComposeTrs(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    // The order matters: the local matrix applies first, then the parent's.
    return p != nullptr ? p->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p != nullptr ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p != nullptr ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition_ = p != nullptr ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    // Solves parent * local = world: with the parent at 90 degrees and a target of 120 about the
    // same axis, 30 is stored.
    localRotation_ = glm::normalize(p != nullptr ? glm::inverse(p->rotation()) * world : world);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 direction = worldTarget - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
    if (glm::dot(direction, direction) > 1e-12f) {
        SetRotation(LookRotation(direction, worldUp));
    }
}

}  // namespace platform
