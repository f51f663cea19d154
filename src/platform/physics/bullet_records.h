#pragma once

// The simulation's side of colliders, bodies and joints. Only the physics sources include this.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/world_pose.h"

namespace platform {

class Collider;
class Rigidbody;
class Joint;

namespace detail {

inline btVector3 ToBullet(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBullet(const btQuaternion& q) {
    return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
}

// What a simulation object's user pointer leads to, for ray casts.
struct QueryTarget {
    enum class Kind { Collider, Body };
    explicit QueryTarget(Kind k) : kind(k) {}
    Kind kind;
    uint32_t layerBits = 0;
    bool trigger = false;
};

struct BodyRecord;

// A collider is either out of the simulation (inactive), a part of its body's shape (solid, with a
// body), or an object of its own (static, or a trigger, which never takes part in contacts).
struct ColliderRecord : QueryTarget {
    explicit ColliderRecord(Collider& c) : QueryTarget(Kind::Collider), collider(&c) {}
    Collider* collider;
    std::unique_ptr<btCollisionShape> shape;
    // The body it is part of, or (for a trigger) the body it is reported with.
    BodyRecord* body = nullptr;
    bool isPart = false;
    std::unique_ptr<btCollisionObject> object;
    // A standalone collider's pose when last given to the simulation.
    Vec3 lastPosition{0};
    Quat lastRotation{kIdentity};
    bool live = false;
    bool shapeChanged = true;
};

struct BodyRecord : QueryTarget {
    explicit BodyRecord(Rigidbody& r) : QueryTarget(Kind::Body), rigidbody(&r) {}
    Rigidbody* rigidbody;
    std::unique_ptr<btRigidBody> body;
    // Holds several parts, or none; a single part on the body's own object is used directly.
    std::unique_ptr<btCollisionShape> ownShape;
    std::vector<ColliderRecord*> parts;
    // The simulated frame (centre of mass) relative to the object's unscaled frame.
    btTransform centerOfMass = btTransform::getIdentity();
    // The object's local pose when the body last wrote it; a different one means the game moved it.
    Vec3 writtenPosition{0};
    Quat writtenRotation{kIdentity};
    int depth = 0;
    // The body on the object's parent, whose pose this step is known before this one's.
    BodyRecord* parentBody = nullptr;
    WorldPose pose;
    uint64_t posedInPass = 0;
    // A kinematic body's object frame where the step before last and the last step left it, and
    // where the current step takes it.
    Vec3 previousPosition{0};
    Quat previousRotation{kIdentity};
    Vec3 stepPosition{0};
    Quat stepRotation{kIdentity};
    Vec3 targetPosition{0};
    Quat targetRotation{kIdentity};
    // Velocities the game gave a kinematic body since the last step: they stand for the derived
    // ones until the next step, and a released body starts with them.
    std::optional<btVector3> givenVelocity;
    std::optional<btVector3> givenAngularVelocity;
    // Whether a kinematic body takes part in the steps: only near a dynamic body does it matter to
    // the simulation; elsewhere it rests, and only ray casts (which first bring it up to date) see it.
    bool stepping = false;
    // The farthest any point of the body's shape lies from its centre of mass.
    float reach = 0;
    bool live = false;
    bool inWorld = false;
    bool changed = true;
};

struct JointRecord {
    explicit JointRecord(Joint& j) : joint(&j) {}
    Joint* joint;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* own = nullptr;
    BodyRecord* other = nullptr;
    bool live = false;
    bool changed = true;
    bool waiting = false;
    bool reportedMissingBody = false;
};

}  // namespace detail
}  // namespace platform
