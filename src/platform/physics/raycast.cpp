// Ray casts against the simulation's colliders.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// Collects hits as the simulation reports them, skipping layers and triggers the query leaves out
// and colliders switched off since the last step.
class HitCollector : public btCollisionWorld::RayResultCallback {
  public:
    HitCollector(const btVector3& from, const btVector3& to, float length, uint32_t layerMask, bool triggers,
                 bool nearestOnly, std::vector<RaycastHit>& hits)
        : from_(from),
          to_(to),
          length_(length),
          layerMask_(layerMask),
          triggers_(triggers),
          nearestOnly_(nearestOnly),
          hits_(hits) {
        // The exact cast gives true normals on curved shapes.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* target = static_cast<const detail::QueryTarget*>(object->getUserPointer());
        return target != nullptr && (target->layerBits & layerMask_) != 0 && (triggers_ || !target->trigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const detail::ColliderRecord* part = PartOf(result);
        if (part == nullptr || !part->collider->isActiveAndEnabled() || (part->layerBits & layerMask_) == 0) {
            return m_closestHitFraction;
        }
        RaycastHit hit;
        hit.collider = part->collider;
        hit.rigidbody = part->body != nullptr ? part->body->rigidbody : nullptr;
        hit.transform = hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &part->collider->transform();
        hit.point = detail::FromBullet(from_.lerp(to_, result.m_hitFraction));
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.normal = detail::FromBullet(normal.normalized());
        hit.distance = result.m_hitFraction * length_;
        m_collisionObject = result.m_collisionObject;
        if (!nearestOnly_) {
            hits_.push_back(hit);
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        hits_.assign(1, hit);
        return m_closestHitFraction;
    }

  private:
    // The collider that was met: the object's own, or the part of a body's shape.
    static const detail::ColliderRecord* PartOf(const btCollisionWorld::LocalRayResult& result) {
        const auto* target =
            static_cast<const detail::QueryTarget*>(result.m_collisionObject->getUserPointer());
        if (target->kind == detail::QueryTarget::Kind::Collider) {
            return static_cast<const detail::ColliderRecord*>(target);
        }
        const auto* body = static_cast<const detail::BodyRecord*>(target);
        const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
        return index >= 0 && index < static_cast<int>(body->parts.size())
                   ? body->parts[static_cast<size_t>(index)]
                   : nullptr;
    }

    btVector3 from_;
    btVector3 to_;
    float length_;
    uint32_t layerMask_;
    bool triggers_;
    bool nearestOnly_;
    std::vector<RaycastHit>& hits_;
};

// The point as the library's vector, written whole: the ray's ends are read back at once as 16-byte
// loads, which stall for a dozen cycles on a vector written a component at a time.
btVector3 WholeVector(const Vec3& v) {
    using Lanes = float __attribute__((vector_size(16)));
    const Lanes lanes{v.x, v.y, v.z, 0};
    btVector3 whole;
    std::memcpy(whole.m_floats, &lanes, sizeof lanes);
    return whole;
}

// Off unit length by less than this, a direction's square differs from 1 by a few float roundings.
constexpr float kUnitTolerance = 1e-6f;

bool SeesTriggers(QueryTriggers triggers, bool global) {
    return triggers == QueryTriggers::UseGlobal ? global : triggers == QueryTriggers::Collide;
}

void Cast(PhysicsWorld::Impl& impl, const Vec3& origin, const Vec3& direction, float maxDistance,
          uint32_t layerMask, bool triggers, bool nearestOnly, std::vector<RaycastHit>& hits) {
    const float squared = glm::dot(direction, direction);
    // Also refuses NaN directions and distances.
    if (!(squared > 0) || !(maxDistance > 0)) {
        return;
    }
    const float distance = std::min(maxDistance, kMaxRayDistance);
    // A direction of unit length within rounding (as most are) is taken as it is.
    const float scale = std::abs(squared - 1) < kUnitTolerance ? distance : distance / std::sqrt(squared);
    const btVector3 from = WholeVector(origin);
    const btVector3 to = WholeVector(origin + direction * scale);
    HitCollector collector(from, to, distance, layerMask, triggers, nearestOnly, hits);
    impl.world.rayTest(from, to, collector);
}

}  // namespace

// The broadphase keeps what has not moved for two steps (the stage's solids, people at rest) in a
// tree of its own, built one insertion at a time and then improved a leaf a step for a while: a ray
// down stage 1's street tests 16 bounds of the trees where, after a top-down rebuild, it tests 9. The
// rebuild costs microseconds, and is done only when a leaf went in or out: the count changed, the
// newest leaf (the library lists the newest first) is another, or the library has begun its passes
// again, which it does whenever leaves come in.
void PhysicsWorld::Impl::ShapeRestingTree() {
    btDbvt& resting = broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
    const btDbvtProxy* newest = broadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    if (resting.m_leaves == restingLeaves && newest == newestResting && broadphase.m_fixedleft == 0) {
        return;
    }
    // Below this many leaves a group is joined bottom up, whose cost grows with the cube of its size.
    constexpr int kBottomUpLeaves = 8;
    resting.optimizeTopDown(kBottomUpLeaves);
    // The library's own passes, reinserting a leaf a step, would undo the rebuild and more.
    broadphase.m_fixedleft = 0;
    restingLeaves = resting.m_leaves;
    newestResting = newest;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                              float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    PrepareQuery();
    hits.clear();
    Cast(*impl_, origin, direction, maxDistance, layerMask, SeesTriggers(triggers, queriesHitTriggers_),
         false, hits);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
    PrepareQuery();
    std::vector<RaycastHit> hits;
    Cast(*impl_, origin, direction, maxDistance, layerMask, SeesTriggers(triggers, queriesHitTriggers_), true,
         hits);
    if (hits.empty()) {
        return false;
    }
    hit = hits.front();
    return true;
}

}  // namespace platform
