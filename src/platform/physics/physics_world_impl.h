#pragma once

// The simulation behind PhysicsWorld. Only the physics sources include this.

#include <memory>
#include <vector>

#include "platform/physics/bullet_records.h"
#include "platform/physics/physics_world.h"

namespace platform {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Re-reads which colliders, bodies and joints take part and rebuilds what changed.
    void Apply();
    // Marks a change when an object was activated or deactivated or a component switched.
    void NoticeSwitches();
    // Kinematic bodies and standalone colliders take their objects' poses; moved dynamic bodies jump.
    void PushPoses();
    // Dynamic bodies that moved write their poses to their objects.
    void PullPoses();

    // A collider leaves its body's shape or its own object.
    void Detach(detail::ColliderRecord& collider);
    void MakeStandalone(detail::ColliderRecord& collider);
    // A body leaves the simulation, with every joint that holds it.
    void TakeOut(detail::BodyRecord& body);
    void RebuildBody(detail::BodyRecord& body);
    void RebuildJoint(detail::JointRecord& joint);
    void RemoveConstraint(detail::JointRecord& joint);
    void RefreshSyncLists();
    // The world pose of a body's object, from its parent body's pose when that is this pass's.
    WorldPose PoseOf(detail::BodyRecord& body) const;
    detail::BodyRecord* LiveBodyOf(const Collider& collider) const;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    std::vector<std::unique_ptr<detail::JointRecord>> joints;
    // Both lists hold parents before children, so that a child's pose follows from its parent's.
    std::vector<detail::BodyRecord*> kinematicBodies;
    std::vector<detail::BodyRecord*> dynamicBodies;
    std::vector<detail::ColliderRecord*> standalone;
    // Counts pose passes, so that a body knows whether its parent's pose is this pass's.
    uint64_t pass = 0;
    bool changed = false;
};

// Builds the simulation's shape for a collider at its object's current scale.
std::unique_ptr<btCollisionShape> MakeBulletShape(const Collider& collider);

}  // namespace platform
