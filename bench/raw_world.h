#pragma once

// The same solids as a scene's colliders, built straight in the physics library, for benchmarks
// that set the wrapper beside the library's own calls.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/collider.h"

namespace bench {

struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> kinematic;

    ~RawWorld() {
        for (auto& o : objects) {
            world.removeCollisionObject(o.get());
        }
    }

    static btTransform Pose(const platform::Vec3& p, const platform::Quat& q) {
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }

    static std::unique_ptr<btCollisionShape> Shape(const platform::ColliderShape& s) {
        using Kind = platform::ColliderShape::Kind;
        if (s.kind == Kind::Box) {
            return std::make_unique<btBoxShape>(btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
        }
        if (s.kind == Kind::Sphere) {
            return std::make_unique<btSphereShape>(s.radius);
        }
        const float between = s.height - 2 * s.radius;
        if (s.axis == 0) {
            return std::make_unique<btCapsuleShapeX>(s.radius, between);
        }
        if (s.axis == 2) {
            return std::make_unique<btCapsuleShapeZ>(s.radius, between);
        }
        return std::make_unique<btCapsuleShape>(s.radius, between);
    }

    // A fixed solid where `placed` lies.
    void AddStatic(const platform::PlacedShape& placed) {
        shapes.push_back(Shape(placed.shape));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(Pose(placed.position, placed.rotation));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }

    // A kinematic body where `placed` lies; `kinematic` lists them in the order they were added.
    void AddKinematic(const platform::PlacedShape& placed) {
        shapes.push_back(Shape(placed.shape));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setActivationState(DISABLE_DEACTIVATION);
        rigid->setWorldTransform(Pose(placed.position, placed.rotation));
        world.addRigidBody(rigid.get());
        kinematic.push_back(rigid.get());
        objects.push_back(std::move(rigid));
    }

    // Moves the `index`-th kinematic body and its bounds to `placed`.
    void MoveKinematic(size_t index, const platform::PlacedShape& placed) {
        kinematic[index]->setWorldTransform(Pose(placed.position, placed.rotation));
        world.updateSingleAabb(kinematic[index]);
    }

    // The library's own all-hits ray, with the exact cast the wrapper uses; returns the hit count.
    int RaycastAll(const btVector3& from, const btVector3& to) {
        btCollisionWorld::AllHitsRayResultCallback callback(from, to);
        callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world.rayTest(from, to, callback);
        return callback.m_hitFractions.size();
    }
};

}  // namespace bench
