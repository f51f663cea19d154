#pragma once

// A person's body as the game builds it: 11 parts nested as a skeleton, each with a rigid body, one
// collider on the part's own object and a joint to its parent part, with the rig's own numbers
// (tools/person_rig.py: joint positions, colliders, masses, joint limits).

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/frame/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_pose.h"

namespace platform::testing_physics {

// The lowest point of a collider as it lies now.
inline float LowestPoint(const Collider& collider) {
    const PlacedShape placed = collider.Placed();
    const Vec3 half = placed.shape.BoundingHalfExtents();
    float below = 0;
    for (int i = 0; i < 3; ++i) {
        Vec3 axisOfShape(0);
        axisOfShape[i] = 1;
        const float reach = placed.shape.kind == ColliderShape::Kind::Box ? half[i]
                            : i == placed.shape.axis && placed.shape.kind == ColliderShape::Kind::Capsule
                                ? half[i] - placed.shape.radius
                                : 0;
        below += std::abs((placed.rotation * axisOfShape).y) * reach;
    }
    if (placed.shape.kind != ColliderShape::Kind::Box) {
        below += placed.shape.radius;
    }
    return placed.position.y - below;
}

// How far apart the two ends of a joint are: zero while it holds.
inline float Separation(const Joint& joint) {
    const WorldPose own = WorldPose::Of(joint.transform());
    const Vec3 ownEnd = own.position + own.rotation * joint.frames().ownPosition;
    Vec3 otherEnd = joint.frames().otherPosition;
    if (const Rigidbody* other = joint.connectedBody()) {
        const WorldPose pose = WorldPose::Of(other->transform());
        otherEnd = pose.position + pose.rotation * otherEnd;
    }
    return glm::length(ownEnd - otherEnd);
}

enum Part : size_t {
    kHip,
    kSpine,
    kHead,
    kLeftArm,
    kLeftForeArm,
    kRightArm,
    kRightForeArm,
    kLeftUpperLeg,
    kLeftLowerLeg,
    kRightUpperLeg,
    kRightLowerLeg,
    kPartCount
};

// A standing person facing +z whose feet stand at the root. Every body is kinematic until released
// and sweeps its moves once released (continuous collision); body colliders are tagged "Player".
// joints[i] holds part i + 1 to its parent.
struct Ragdoll {
    SceneObject* root = nullptr;
    std::array<Rigidbody*, kPartCount> bodies{};
    std::array<Joint*, kPartCount - 1> joints{};

    void SetKinematic(bool kinematic) {
        for (Rigidbody* b : bodies) {
            b->SetKinematic(kinematic);
        }
    }
    // The widest any joint stands open now.
    float WidestJoint() const {
        float widest = 0;
        for (const Joint* j : joints) {
            widest = std::max(widest, Separation(*j));
        }
        return widest;
    }
    // The lowest point of any part now.
    float Lowest() const {
        float lowest = 1e9f;
        for (const Rigidbody* b : bodies) {
            lowest = std::min(lowest, LowestPoint(*b->sceneObject().GetComponent<Collider>()));
        }
        return lowest;
    }
};

namespace ragdoll_detail {

enum class Shape { Box, Sphere, Capsule };
enum class JointKind { Cone, Hinge };

struct PartRig {
    const char* name;
    int parent;   // index of the parent part, -1 for the person's root
    Vec3 origin;  // the part's joint in its parent's frame
    Shape shape;
    Vec3 center;
    Vec3 size;  // a box's size; x is the radius and y the height of a sphere or capsule (along y)
    float mass;
    JointKind joint;
    Vec3 axis;
    // A cone's swing axis, twist and two swing limits, or a hinge's axis in `axis` and limits in x, y.
    Vec3 swingAxis;
    Vec3 limits;
};

constexpr Vec3 kRight{1, 0, 0};
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kDown{0, -1, 0};

constexpr std::array<PartRig, kPartCount> kRig{{
    {"Hip",
     -1,
     {0, 0.95f, 0},
     Shape::Box,
     {0, -0.02f, 0},
     {0.32f, 0.2f, 0.2f},
     12,
     JointKind::Cone,
     {},
     {},
     {}},
    {"Spine",
     kHip,
     {0, 0.10f, 0},
     Shape::Box,
     {0, 0.24f, 0},
     {0.34f, 0.46f, 0.2f},
     22,
     JointKind::Cone,
     kUp,
     kRight,
     {30, 40, 30}},
    {"Head",
     kSpine,
     {0, 0.50f, 0},
     Shape::Sphere,
     {0, 0.17f, 0.01f},
     {0.12f, 0, 0},
     5,
     JointKind::Cone,
     kUp,
     kRight,
     {60, 40, 30}},
    {"LeftArm",
     kSpine,
     {-0.19f, 0.44f, 0},
     Shape::Capsule,
     {0, -0.145f, 0},
     {0.055f, 0.32f, 0},
     2.5f,
     JointKind::Cone,
     kDown,
     kRight,
     {60, 110, 90}},
    {"LeftForeArm",
     kLeftArm,
     {0, -0.29f, 0},
     Shape::Capsule,
     {0, -0.17f, 0},
     {0.05f, 0.36f, 0},
     2,
     JointKind::Hinge,
     kRight,
     {},
     {-150, 5, 0}},
    {"RightArm",
     kSpine,
     {0.19f, 0.44f, 0},
     Shape::Capsule,
     {0, -0.145f, 0},
     {0.055f, 0.32f, 0},
     2.5f,
     JointKind::Cone,
     kDown,
     kRight,
     {60, 110, 90}},
    {"RightForeArm",
     kRightArm,
     {0, -0.29f, 0},
     Shape::Capsule,
     {0, -0.17f, 0},
     {0.05f, 0.36f, 0},
     2,
     JointKind::Hinge,
     kRight,
     {},
     {-150, 5, 0}},
    {"LeftUpperLeg",
     kHip,
     {-0.10f, -0.03f, 0},
     Shape::Capsule,
     {0, -0.225f, 0},
     {0.075f, 0.47f, 0},
     9,
     JointKind::Cone,
     kDown,
     kRight,
     {30, 105, 45}},
    {"LeftLowerLeg",
     kLeftUpperLeg,
     {0, -0.45f, 0},
     Shape::Capsule,
     {0, -0.22f, 0.02f},
     {0.06f, 0.46f, 0},
     5,
     JointKind::Hinge,
     kRight,
     {},
     {-5, 150, 0}},
    {"RightUpperLeg",
     kHip,
     {0.10f, -0.03f, 0},
     Shape::Capsule,
     {0, -0.225f, 0},
     {0.075f, 0.47f, 0},
     9,
     JointKind::Cone,
     kDown,
     kRight,
     {30, 105, 45}},
    {"RightLowerLeg",
     kRightUpperLeg,
     {0, -0.45f, 0},
     Shape::Capsule,
     {0, -0.22f, 0.02f},
     {0.06f, 0.46f, 0},
     5,
     JointKind::Hinge,
     kRight,
     {},
     {-5, 150, 0}},
}};

inline void AddCollider(SceneObject& o, const PartRig& rig) {
    Collider* collider = nullptr;
    switch (rig.shape) {
        case Shape::Box: {
            auto* box = o.AddComponent<BoxCollider>();
            box->SetSize(rig.size);
            collider = box;
            break;
        }
        case Shape::Sphere: {
            auto* sphere = o.AddComponent<SphereCollider>();
            sphere->SetRadius(rig.size.x);
            collider = sphere;
            break;
        }
        case Shape::Capsule: {
            auto* capsule = o.AddComponent<CapsuleCollider>();
            capsule->SetRadius(rig.size.x);
            capsule->SetHeight(rig.size.y);
            capsule->SetDirection(1);
            collider = capsule;
            break;
        }
    }
    collider->SetCenter(rig.center);
}

inline Joint* AddJoint(SceneObject& o, const PartRig& rig, Rigidbody* parent) {
    Joint* joint = nullptr;
    if (rig.joint == JointKind::Hinge) {
        auto* hinge = o.AddComponent<HingeJoint>();
        hinge->SetLimits(true, rig.limits.x, rig.limits.y);
        joint = hinge;
    } else {
        auto* cone = o.AddComponent<ConeTwistJoint>();
        cone->SetSwingAxis(rig.swingAxis);
        cone->SetLimits(rig.limits.x, rig.limits.y, rig.limits.z);
        joint = cone;
    }
    joint->SetAxis(rig.axis);
    joint->SetConnectedBody(parent);
    return joint;
}

}  // namespace ragdoll_detail

inline Ragdoll BuildRagdoll(const std::string& name, const Vec3& feet, SceneObject* parent = nullptr) {
    using namespace ragdoll_detail;
    Ragdoll r;
    Scene& scene = Runtime::Get().scene();
    r.root = scene.CreateObject(name, parent);
    r.root->transform().SetPosition(feet);
    std::array<SceneObject*, kPartCount> parts{};
    for (size_t i = 0; i < kPartCount; ++i) {
        const PartRig& rig = kRig[i];
        SceneObject* o =
            scene.CreateObject(rig.name, rig.parent < 0 ? r.root : parts[static_cast<size_t>(rig.parent)]);
        o->transform().SetLocalPosition(rig.origin);
        o->SetTag("Player");
        parts[i] = o;
        auto* body = o->AddComponent<Rigidbody>();
        body->SetMass(rig.mass);
        body->SetKinematic(true);
        body->SetDrag(0.05f);
        body->SetAngularDrag(0.85f);
        body->SetContinuousCollision(true);
        r.bodies[i] = body;
        AddCollider(*o, rig);
    }
    for (size_t i = 1; i < kPartCount; ++i) {
        r.joints[i - 1] = AddJoint(*parts[i], kRig[i], r.bodies[static_cast<size_t>(kRig[i].parent)]);
    }
    return r;
}

}  // namespace platform::testing_physics
