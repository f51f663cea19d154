/*
 * Keeps a joint's two matching frames, one in its own object and one in the connected body or the
 * world, and tells the physics world when anything a constraint is built from changes. Setters
 * that move the frame go through CaptureRestPose, which measures both frames again from where the
 * objects stand at that moment; setters of limits and collision go straight to LimitsChanged and
 * leave the rest pose alone. Neither builds a constraint: the world marks the joint's record and
 * rebuilds it in its next Apply.
 */
#include "platform/physics/joint.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_pose.h"

namespace platform {
namespace {

Vec3 UnitOr(const Vec3& v, const Vec3& fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

// The rotation whose x axis is `main` and whose y axis is `secondary` made square to it.
Quat FrameRotation(const Vec3& main, const Vec3& secondary) {
    const Vec3 x = UnitOr(main, axis::Right);
    Vec3 y = secondary - x * glm::dot(x, secondary);
    // A secondary parallel to main leaves nothing once squared up, so a fixed axis stands in: for
    // main (0, 1, 0) Up would vanish as well, and Forward is taken.
    if (glm::length(y) < 1e-6f) {
        y = std::abs(x.y) < 0.9f ? axis::Up - x * x.y : axis::Forward - x * x.z;
    }
    y = glm::normalize(y);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
}

}  // namespace

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    CaptureRestPose();
}

void Joint::SetAnchor(const Vec3& anchor) {
    anchor_ = anchor;
    CaptureRestPose();
}

void Joint::SetAxis(const Vec3& axis) {
    axis_ = axis;
    CaptureRestPose();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    LimitsChanged();
}

void Joint::LimitsChanged() {
    if (world_ != nullptr) {
        world_->JointChanged(*this);
    }
}

void Joint::CaptureRestPose() {
    const WorldPose own = WorldPose::Of(transform());
    // Scaled here because the frame is unscaled: anchor (0, 1, 0) under a scale of 2 becomes (0,
    // 2, 0).
    frames_.ownPosition = own.scale * anchor_;
    frames_.ownRotation = FrameRotation(axis_, secondaryAxis());
    const Vec3 worldPosition = own.position + own.rotation * frames_.ownPosition;
    const Quat worldRotation = own.rotation * frames_.ownRotation;
    if (const Rigidbody* other = connectedBody_.get()) {
        const WorldPose pose = WorldPose::Of(other->transform());
        const Quat inverse = glm::inverse(pose.rotation);
        frames_.otherPosition = inverse * (worldPosition - pose.position);
        frames_.otherRotation = glm::normalize(inverse * worldRotation);
        frames_.onConnectedBody = true;
    } else {
        frames_.otherPosition = worldPosition;
        frames_.otherRotation = worldRotation;
        frames_.onConnectedBody = false;
    }
    LimitsChanged();
}

void Joint::OnCreated() {
    world_ = &PhysicsWorld::Get();
    world_->AddJoint(*this);
    // Comes after AddJoint, which sets the record that the change is marked on.
    CaptureRestPose();
}

void Joint::OnDestroyed() {
    if (world_ != nullptr) {
        world_->RemoveJoint(*this);
        world_ = nullptr;
    }
}

void HingeJoint::SetLimits(bool use, float minAngle, float maxAngle) {
    useLimits_ = use;
    minAngle_ = minAngle;
    maxAngle_ = maxAngle;
    LimitsChanged();
}

void ConeTwistJoint::SetSwingAxis(const Vec3& axis) {
    swingAxis_ = axis;
    CaptureRestPose();
}

void ConeTwistJoint::SetLimits(float twist, float swing1, float swing2) {
    twistLimit_ = twist;
    swingLimit1_ = swing1;
    swingLimit2_ = swing2;
    LimitsChanged();
}

}  // namespace platform
