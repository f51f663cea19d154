// One fixed step of the simulation: kinematic bodies moving smoothly towards their objects' poses
// (only those near a dynamic body), and sub-steps while a dynamic body moves fast.

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_impl.h"

namespace platform {
namespace {

// How far the two bodies of a joint may move apart, or a point of either may swing about its
// centre, in one sub-step (metres). Joints are solved at the start of each step from the bodies'
// velocities; a limb flung through much of its own length in one step pulls its joints apart
// before the next step can close them.
constexpr float kSubStepTravel = 0.1f;
constexpr int kMaxSubSteps = 10;
// Room around a dynamic body's sweep within which kinematic bodies take part in the step (metres).
constexpr float kNearby = 0.1f;

bool Overlap(const btVector3& lowA, const btVector3& highA, const btVector3& lowB, const btVector3& highB) {
    return lowA.x() <= highB.x() && lowB.x() <= highA.x() && lowA.y() <= highB.y() && lowB.y() <= highA.y() &&
           lowA.z() <= highB.z() && lowB.z() <= highA.z();
}

}  // namespace

int PhysicsWorld::Impl::SubStepCount(float seconds) const {
    // Joints come apart when the bodies they hold move apart or turn fast within one step.
    float fastest = 0;
    for (const auto& j : joints) {
        if (!j->constraint) {
            continue;
        }
        const btRigidBody& a = j->constraint->getRigidBodyA();
        const btRigidBody& b = j->constraint->getRigidBodyB();
        if (!a.isActive() && !b.isActive()) {
            continue;
        }
        const float reachA = j->own->reach;
        const float reachB = j->other != nullptr ? j->other->reach : 0;
        const float speed = (a.getLinearVelocity() - b.getLinearVelocity()).length() +
                            a.getAngularVelocity().length() * reachA +
                            b.getAngularVelocity().length() * reachB;
        fastest = std::max(fastest, speed);
    }
    const float travel = fastest * seconds;
    return std::clamp(static_cast<int>(std::ceil(travel / kSubStepTravel)), 1, kMaxSubSteps);
}

std::pair<btVector3, btVector3> PhysicsWorld::Impl::KinematicVelocity(const detail::BodyRecord& b) const {
    btVector3 linear(0, 0, 0);
    btVector3 angular(0, 0, 0);
    if (lastStepSeconds > 0) {
        btTransformUtil::calculateVelocity(
            detail::ToBullet(b.previousPosition, b.previousRotation) * b.centerOfMass,
            detail::ToBullet(b.stepPosition, b.stepRotation) * b.centerOfMass, lastStepSeconds, linear,
            angular);
    }
    return {b.givenVelocity.value_or(linear), b.givenAngularVelocity.value_or(angular)};
}

void PhysicsWorld::Impl::SetStepping(detail::BodyRecord& b, bool stepping) {
    if (b.stepping == stepping) {
        return;
    }
    b.stepping = stepping;
    if (stepping) {
        // It joins from where the last step left it; the simulation derives its velocity from there.
        const btTransform from = detail::ToBullet(b.stepPosition, b.stepRotation) * b.centerOfMass;
        b.body->setWorldTransform(from);
        b.body->setInterpolationWorldTransform(from);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::Impl::ChooseSteppingBodies(float seconds) {
    // One region per simulation island (a ragdoll and what it touches), each dynamic body's box
    // grown by how far it may move in this step.
    regions.clear();
    for (const detail::BodyRecord* b : dynamicBodies) {
        const btBroadphaseProxy& proxy = *b->body->getBroadphaseHandle();
        const btVector3 reach(kNearby, kNearby, kNearby);
        const btVector3 sweep =
            reach + btVector3(1, 1, 1) * (b->body->getLinearVelocity().length() * seconds);
        const int island = b->body->getIslandTag();
        auto region = std::find_if(regions.begin(), regions.end(), [&](const detail::Region& r) {
            return island >= 0 && r.island == island;
        });
        if (region == regions.end()) {
            regions.push_back({island, proxy.m_aabbMin - sweep, proxy.m_aabbMax + sweep});
        } else {
            region->low.setMin(proxy.m_aabbMin - sweep);
            region->high.setMax(proxy.m_aabbMax + sweep);
        }
    }
    // A kinematic body joined to a dynamic one holds it wherever it is.
    held.clear();
    for (const auto& j : joints) {
        if (j->constraint && j->other != nullptr) {
            for (detail::BodyRecord* b : {j->own, j->other}) {
                if (b->body->isKinematicObject()) {
                    held.push_back(b);
                }
            }
        }
    }
    for (detail::BodyRecord* b : kinematicBodies) {
        bool near = std::find(held.begin(), held.end(), b) != held.end();
        if (!near && !regions.empty()) {
            btVector3 low;
            btVector3 high;
            b->body->getCollisionShape()->getAabb(
                detail::ToBullet(b->targetPosition, b->targetRotation) * b->centerOfMass, low, high);
            const float moved = glm::length(b->targetPosition - b->stepPosition);
            low -= btVector3(moved, moved, moved);
            high += btVector3(moved, moved, moved);
            near = std::any_of(regions.begin(), regions.end(),
                               [&](const detail::Region& r) { return Overlap(low, high, r.low, r.high); });
        }
        SetStepping(*b, near);
    }
}

void PhysicsWorld::Impl::Simulate(float seconds, float share) {
    for (detail::BodyRecord* b : kinematicBodies) {
        if (share >= 1) {
            b->targetPosition = b->pose.position;
            b->targetRotation = b->pose.rotation;
        } else {
            b->targetPosition = glm::mix(b->stepPosition, b->pose.position, share);
            b->targetRotation = glm::slerp(b->stepRotation, b->pose.rotation, share);
        }
    }
    ChooseSteppingBodies(seconds);
    const int count = SubStepCount(seconds);
    const float subStep = seconds / static_cast<float>(count);
    // Each sub-step clears the forces the game added for the whole step: they are added again.
    heldForces.clear();
    if (count > 1) {
        for (detail::BodyRecord* b : dynamicBodies) {
            heldForces.push_back({b->body->getTotalForce(), b->body->getTotalTorque()});
        }
    }
    for (int i = 1; i <= count; ++i) {
        for (size_t d = 0; i > 1 && d < heldForces.size(); ++d) {
            dynamicBodies[d]->body->applyCentralForce(heldForces[d].first);
            dynamicBodies[d]->body->applyTorque(heldForces[d].second);
        }
        // The simulation derives each stepping kinematic body's velocity from this move.
        const float t = static_cast<float>(i) / static_cast<float>(count);
        for (detail::BodyRecord* b : kinematicBodies) {
            if (!b->stepping) {
                continue;
            }
            if (i == count) {
                Place(*b, b->targetPosition, b->targetRotation);
            } else {
                Place(*b, glm::mix(b->stepPosition, b->targetPosition, t),
                      glm::slerp(b->stepRotation, b->targetRotation, t));
            }
        }
        // One step of exactly this length (it brings the bounds up to date itself).
        library.Time([&] { world.stepSimulation(subStep, 0); });
    }
    for (detail::BodyRecord* b : kinematicBodies) {
        b->previousPosition = b->stepPosition;
        b->previousRotation = b->stepRotation;
        b->stepPosition = b->targetPosition;
        b->stepRotation = b->targetRotation;
        b->givenVelocity.reset();
        b->givenAngularVelocity.reset();
    }
    lastStepSeconds = seconds;
}

}  // namespace platform
