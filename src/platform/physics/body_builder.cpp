// Building the simulation's bodies and shapes from rigid bodies and their colliders.

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

constexpr float kLightest = 1e-3f;
// Below these speeds (m/s, rad/s) for two seconds a body falls asleep. The library's own defaults
// are high enough to freeze a slowly swinging limb in mid-air.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;

struct MassFrame {
    btCollisionShape* shape = nullptr;
    btTransform centerOfMass = btTransform::getIdentity();
    btVector3 inertia{0, 0, 0};
};

// A body of one collider on its own object uses that shape directly, centred on the collider.
MassFrame SinglePart(detail::BodyRecord& record, const WorldPose& pose, float mass) {
    detail::ColliderRecord& part = *record.parts.front();
    record.ownShape.reset();
    MassFrame frame;
    frame.shape = part.shape.get();
    frame.centerOfMass.setOrigin(detail::ToBullet(pose.scale * part.collider->center()));
    frame.shape->calculateLocalInertia(mass, frame.inertia);
    return frame;
}

// Several colliders, or colliders on child objects: a compound about its principal axes, each
// part weighted by its volume.
MassFrame Compound(detail::BodyRecord& record, const WorldPose& pose, float mass) {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(record.parts.size()));
    const btTransform toBody = detail::ToBullet(pose.position, pose.rotation).inverse();
    std::vector<btScalar> masses;
    float volume = 0;
    for (detail::ColliderRecord* part : record.parts) {
        const PlacedShape placed = part->collider->Placed();
        compound->addChildShape(toBody * detail::ToBullet(placed.position, placed.rotation),
                                part->shape.get());
        masses.push_back(placed.shape.Volume());
        volume += masses.back();
    }
    for (btScalar& m : masses) {
        m = volume > 0 ? m / volume * mass : mass / static_cast<float>(masses.size());
    }
    MassFrame frame;
    compound->calculatePrincipalAxisTransform(masses.data(), frame.centerOfMass, frame.inertia);
    const btTransform fromPrincipal = frame.centerOfMass.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        compound->updateChildTransform(i, fromPrincipal * compound->getChildTransform(i), false);
    }
    compound->recalculateLocalAabb();
    frame.shape = compound.get();
    record.ownShape = std::move(compound);
    return frame;
}

// The radius of the largest ball that fits inside the body's thinnest part.
float Thinnest(const detail::BodyRecord& record) {
    float thinnest = 0;
    for (const detail::ColliderRecord* part : record.parts) {
        const float inner = part->collider->Placed().shape.InnerRadius();
        thinnest = thinnest > 0 ? std::min(thinnest, inner) : inner;
    }
    return thinnest;
}

// A body without colliders still moves; it meets nothing.
MassFrame NoParts(detail::BodyRecord& record, float mass) {
    record.ownShape = std::make_unique<btEmptyShape>();
    MassFrame frame;
    frame.shape = record.ownShape.get();
    frame.inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    return frame;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const Collider& collider) {
    const ColliderShape shape = collider.ScaledShape(WorldPose::Of(collider.transform()).scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(detail::ToBullet(shape.halfExtents));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ColliderShape::Kind::Capsule: {
            const float cylinder = shape.height - 2 * shape.radius;
            if (shape.axis == 0) {
                return std::make_unique<btCapsuleShapeX>(shape.radius, cylinder);
            }
            if (shape.axis == 2) {
                return std::make_unique<btCapsuleShapeZ>(shape.radius, cylinder);
            }
            return std::make_unique<btCapsuleShape>(shape.radius, cylinder);
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::RebuildBody(detail::BodyRecord& record) {
    TakeOut(record);
    record.changed = false;
    if (!record.live) {
        return;
    }
    Rigidbody& rigidbody = *record.rigidbody;
    const bool wasKinematic = record.body && record.body->isKinematicObject();
    // A body let go goes on as it moved: with the velocity derived from its last step's move, or
    // the one given to it since.
    const std::pair<btVector3, btVector3> released =
        wasKinematic && !rigidbody.isKinematic() ? KinematicVelocity(record)
        : record.body ? std::pair{record.body->getLinearVelocity(), record.body->getAngularVelocity()}
                      : std::pair{btVector3(0, 0, 0), btVector3(0, 0, 0)};
    const WorldPose pose = WorldPose::Of(rigidbody.transform());
    const float mass = std::max(rigidbody.mass(), kLightest);
    const bool single = record.parts.size() == 1 &&
                        &record.parts.front()->collider->sceneObject() == &rigidbody.sceneObject();
    const MassFrame frame = record.parts.empty() ? NoParts(record, mass)
                            : single             ? SinglePart(record, pose, mass)
                                                 : Compound(record, pose, mass);
    record.centerOfMass = frame.centerOfMass;
    record.layerBits = 0;
    for (const detail::ColliderRecord* part : record.parts) {
        record.layerBits |= part->layerBits;
    }

    if (!record.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, frame.shape, frame.inertia);
        record.body = std::make_unique<btRigidBody>(info);
        record.body->setUserPointer(static_cast<detail::QueryTarget*>(&record));
    }
    btRigidBody& body = *record.body;
    body.setCollisionShape(frame.shape);
    btVector3 center;
    frame.shape->getBoundingSphere(center, record.reach);
    record.reach += center.length();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rigidbody.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        // It rests until a step finds it near a dynamic body.
        record.stepping = false;
        body.forceActivationState(ISLAND_SLEEPING);
    } else {
        body.setMassProps(mass, frame.inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.setCollisionFlags(flags);
    body.setFlags(rigidbody.useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                         : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rigidbody.useGravity() ? world.getGravity() : btVector3(0, 0, 0));
    body.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    body.setDamping(std::clamp(rigidbody.drag(), 0.0f, 1.0f),
                    std::clamp(rigidbody.angularDrag(), 0.0f, 1.0f));
    body.updateInertiaTensor();
    // A dynamic body that moves more than half its thinnest part's thickness in a step sweeps a
    // ball along the move and stops where the ball meets something. The ball is half as thick as
    // the part: ordinary contacts are left to the contact solver, and only a move that would carry
    // the body's middle into a solid is cut short (cutting a limb short pulls at its joints).
    const float thinnest = rigidbody.continuousCollision() && !rigidbody.isKinematic() ? Thinnest(record) : 0;
    body.setCcdMotionThreshold(thinnest);
    body.setCcdSweptSphereRadius(thinnest / 2);

    const btTransform placed = detail::ToBullet(pose.position, pose.rotation) * record.centerOfMass;
    body.setWorldTransform(placed);
    body.setInterpolationWorldTransform(placed);
    if (!wasKinematic) {
        // A new kinematic body has not moved yet.
        record.previousPosition = record.stepPosition = pose.position;
        record.previousRotation = record.stepRotation = pose.rotation;
    }
    body.setLinearVelocity(released.first);
    body.setAngularVelocity(released.second);
    if (rigidbody.pendingVelocity_) {
        body.setLinearVelocity(detail::ToBullet(*rigidbody.pendingVelocity_));
        rigidbody.pendingVelocity_.reset();
    }
    if (rigidbody.pendingAngularVelocity_) {
        body.setAngularVelocity(detail::ToBullet(*rigidbody.pendingAngularVelocity_));
        rigidbody.pendingAngularVelocity_.reset();
    }
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.clearForces();
    world.addRigidBody(&body);
    record.inWorld = true;
    record.writtenPosition = rigidbody.transform().localPosition();
    record.writtenRotation = rigidbody.transform().localRotation();
}

}  // namespace platform
