// Building the simulation's constraints from joints.

#include "platform/log/log.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/swing_twist_constraint.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// A joint's frame has its main axis along x and its secondary along y. The hinge turns about its
// frame's z, so its frame is (secondary, x × secondary, main); the swing-twist constraint twists
// about x and swings first about y, as the joint's frame is.
const btMatrix3x3 kHingeAxes(0, 0, 1, 1, 0, 0, 0, 1, 0);
const btMatrix3x3 kConeAxes = btMatrix3x3::getIdentity();

btTransform Frame(const Vec3& position, const Quat& rotation, const btMatrix3x3& axes) {
    return detail::ToBullet(position, rotation) * btTransform(axes);
}

btScalar Radians(float degrees) {
    return glm::radians(degrees);
}

}  // namespace

void PhysicsWorld::Impl::RebuildJoint(detail::JointRecord& record) {
    RemoveConstraint(record);
    Joint& joint = *record.joint;
    if (joint.frames().onConnectedBody && joint.connectedBody() == nullptr) {
        joint.CaptureRestPose();  // its connected body is gone
    }
    record.changed = false;
    record.waiting = false;
    record.live = joint.isActiveAndEnabled();
    if (!record.live) {
        return;
    }
    const Rigidbody* ownBody = joint.GetComponent<Rigidbody>();
    detail::BodyRecord* own = ownBody != nullptr ? ownBody->record_ : nullptr;
    const Rigidbody* otherBody = joint.connectedBody();
    detail::BodyRecord* other = otherBody != nullptr ? otherBody->record_ : nullptr;
    // Until both bodies are simulated (a missing or inactive one) the joint waits, and every
    // update of the simulation looks at it again.
    record.waiting =
        own == nullptr || !own->inWorld || (otherBody != nullptr && (other == nullptr || !other->inWorld));
    if (own == nullptr && !record.reportedMissingBody) {
        log::Error("The joint on '{}' needs a Rigidbody on its own object", joint.sceneObject().name());
        record.reportedMissingBody = true;
    }
    if (record.waiting) {
        return;
    }
    btRigidBody& a = *own->body;
    btRigidBody& b = other != nullptr ? *other->body : btTypedConstraint::getFixedBody();
    // A rebuild of either body brings the joint back here.
    record.own = own;
    record.other = other;
    // Between bodies that animation moves (a kinematic ragdoll) a joint has nothing to hold; it is
    // made when one of them is let go.
    if (a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject()) {
        return;
    }
    const btTransform toA = own->centerOfMass.inverse();
    const btTransform toB = other != nullptr ? other->centerOfMass.inverse() : btTransform::getIdentity();
    const Joint::Frames& f = joint.frames();

    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        auto constraint =
            std::make_unique<btHingeConstraint>(a, b, toA * Frame(f.ownPosition, f.ownRotation, kHingeAxes),
                                                toB * Frame(f.otherPosition, f.otherRotation, kHingeAxes));
        if (hinge->useLimits()) {
            constraint->setLimit(Radians(hinge->minAngle()), Radians(hinge->maxAngle()));
        }
        record.constraint = std::move(constraint);
    } else if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint)) {
        record.constraint = std::make_unique<detail::SwingTwistConstraint>(
            a, b, toA * Frame(f.ownPosition, f.ownRotation, kConeAxes),
            toB * Frame(f.otherPosition, f.otherRotation, kConeAxes), Radians(cone->swingLimit1()),
            Radians(cone->swingLimit2()), Radians(cone->twistLimit()));
    } else {
        return;
    }
    world.addConstraint(record.constraint.get(), !joint.enableCollision());
}

}  // namespace platform
