#pragma once

// The simulation behind PhysicsWorld. Only the physics sources include this.

#include <memory>
#include <vector>

#include "platform/physics/bullet_records.h"
#include "platform/physics/physics_world.h"

namespace platform {
namespace detail {

// Leaves resting kinematic bodies (BodyRecord::stepping) out of contacts: the simulation has not
// moved them since they came to rest.
class Dispatcher : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return !Resting(*a) && !Resting(*b) && btCollisionDispatcher::needsCollision(a, b);
    }

  private:
    static bool Resting(const btCollisionObject& o) {
        return o.isKinematicObject() && o.getActivationState() == ISLAND_SLEEPING;
    }
};

// The space a group of dynamic bodies may sweep in one step.
struct Region {
    int island;
    btVector3 low;
    btVector3 high;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // What a query looks at first, together: set once a frame's fixed steps are done, the next
    // query first brings every pose up to date; the scene's switch count last seen; a change
    // reported and not yet applied.
    bool posesDue = false;
    bool changed = false;
    uint64_t seenSwitches = ~0ull;

    // Re-reads which colliders, bodies and joints take part and rebuilds what changed.
    void Apply();
    // Rebuilds the broadphase's tree of resting objects for ray casts when its leaves changed
    // (raycast.cpp).
    void ShapeRestingTree();
    // Marks a change when an object was activated or deactivated or a component switched since the
    // scene's switch count was last seen.
    void NoticeSwitches(uint64_t switches);
    // Every kinematic body's object pose, parents first, into its record.
    void ComposeKinematicPoses();
    // Moved dynamic bodies jump to their objects; moved standalone colliders follow theirs.
    void PushMovedPoses();
    // One fixed step, in sub-steps while some dynamic body moves fast; kinematic bodies move from
    // where the last step left them `share` of the way to their objects' poses (fixed_step.cpp).
    void Simulate(float seconds, float share);
    int SubStepCount(float seconds) const;
    // Decides which kinematic bodies take part in a step of `seconds`: those near a dynamic body.
    void ChooseSteppingBodies(float seconds);
    void SetStepping(detail::BodyRecord& body, bool stepping);
    // A kinematic body's velocity, linear and angular: the one given since the last step, else the
    // one derived from its last step's move.
    std::pair<btVector3, btVector3> KinematicVelocity(const detail::BodyRecord& body) const;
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
    // Puts a kinematic body's simulated frame at a pose of its object.
    static void Place(detail::BodyRecord& body, const Vec3& position, const Quat& rotation);
    // The world pose of a body's object, from its parent body's pose when that is this pass's.
    WorldPose PoseOf(detail::BodyRecord& body) const;
    detail::BodyRecord* LiveBodyOf(const Collider& collider) const;

    btDefaultCollisionConfiguration configuration;
    detail::Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Time inside the library's steps.
    Stopwatch library;

    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    std::vector<std::unique_ptr<detail::JointRecord>> joints;
    // Both lists hold parents before children, so that a child's pose follows from its parent's.
    std::vector<detail::BodyRecord*> kinematicBodies;
    std::vector<detail::BodyRecord*> dynamicBodies;
    std::vector<detail::ColliderRecord*> standalone;
    // The resting tree as last rebuilt: its leaf count and the newest of them.
    int restingLeaves = -1;
    const btDbvtProxy* newestResting = nullptr;
    // Counts pose passes, so that a body knows whether its parent's pose is this pass's.
    uint64_t pass = 0;
    // The force and torque on each dynamic body when a fixed step began, kept for its sub-steps.
    std::vector<std::pair<btVector3, btVector3>> heldForces;
    std::vector<detail::Region> regions;
    std::vector<detail::BodyRecord*> held;
    // The length of the last fixed step.
    float lastStepSeconds = 0;
};

// Builds the simulation's shape for a collider at its object's current scale.
std::unique_ptr<btCollisionShape> MakeBulletShape(const Collider& collider);

}  // namespace platform
