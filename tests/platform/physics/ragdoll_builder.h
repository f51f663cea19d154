#pragma once

#include <array>
#include <string>

#include "platform/frame/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace platform::testing_physics {

// A standing person of 11 bodies (hip, spine, head, upper and lower arms and legs) whose bones
// nest as a skeleton's do, joined by cone-twist joints at hips, shoulders, spine and neck and by
// hinges at elbows and knees. Every body is kinematic until released; body colliders are "Player".
struct Ragdoll {
    SceneObject* root = nullptr;
    std::array<Rigidbody*, 11> bodies{};
    std::array<Joint*, 10> joints{};

    void SetKinematic(bool kinematic) {
        for (Rigidbody* b : bodies) {
            b->SetKinematic(kinematic);
        }
    }
};

namespace ragdoll_detail {

struct Bone {
    const char* name;
    int parent;   // index into the bones, -1 for the person's root
    Vec3 origin;  // world position of the bone's pivot in the standing pose
    float mass;
};

// Pivots of the standing pose, for a person whose feet stand at the origin, facing +z.
constexpr std::array<Bone, 11> kBones{{
    {"Hip", -1, {0, 1.0f, 0}, 3},
    {"Spine", 0, {0, 1.1f, 0}, 3},
    {"Head", 1, {0, 1.55f, 0}, 1},
    {"LeftArm", 1, {-0.2f, 1.45f, 0}, 1},
    {"LeftForeArm", 3, {-0.5f, 1.45f, 0}, 0.8f},
    {"RightArm", 1, {0.2f, 1.45f, 0}, 1},
    {"RightForeArm", 5, {0.5f, 1.45f, 0}, 0.8f},
    {"LeftUpperLeg", 0, {-0.1f, 0.95f, 0}, 1.5f},
    {"LeftLowerLeg", 7, {-0.1f, 0.5f, 0}, 1.2f},
    {"RightUpperLeg", 0, {0.1f, 0.95f, 0}, 1.5f},
    {"RightLowerLeg", 9, {0.1f, 0.5f, 0}, 1.2f},
}};

inline void AddCapsule(SceneObject& o, float radius, float height, int direction, const Vec3& center) {
    auto* c = o.AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetDirection(direction);
    c->SetCenter(center);
}

}  // namespace ragdoll_detail

inline Ragdoll BuildRagdoll(const std::string& name, const Vec3& feet, SceneObject* parent = nullptr) {
    using namespace ragdoll_detail;
    Ragdoll r;
    r.root = Runtime::Get().scene().CreateObject(name, parent);
    r.root->transform().SetPosition(feet);
    std::array<SceneObject*, 11> bones{};
    for (size_t i = 0; i < kBones.size(); ++i) {
        const Bone& bone = kBones[i];
        SceneObject* up = bone.parent < 0 ? r.root : bones[static_cast<size_t>(bone.parent)];
        SceneObject* o = Runtime::Get().scene().CreateObject(bone.name, up);
        o->transform().SetPosition(feet + bone.origin);
        o->SetTag("Player");
        bones[i] = o;
        auto* body = o->AddComponent<Rigidbody>();
        body->SetMass(bone.mass);
        body->SetKinematic(true);
        body->SetDrag(0.05f);
        body->SetAngularDrag(0.85f);
        r.bodies[i] = body;
    }
    bones[0]->AddComponent<BoxCollider>()->SetSize({0.32f, 0.22f, 0.2f});
    AddCapsule(*bones[1], 0.14f, 0.45f, 1, {0, 0.2f, 0});
    auto* head = bones[2]->AddComponent<SphereCollider>();
    head->SetRadius(0.12f);
    head->SetCenter({0, 0.12f, 0});
    for (int side : {0, 1}) {
        const float out = side == 0 ? -1.0f : 1.0f;
        AddCapsule(*bones[3 + 2 * side], 0.05f, 0.3f, 0, {out * 0.15f, 0, 0});
        AddCapsule(*bones[4 + 2 * side], 0.045f, 0.28f, 0, {out * 0.14f, 0, 0});
        AddCapsule(*bones[7 + 2 * side], 0.07f, 0.45f, 1, {0, -0.22f, 0});
        AddCapsule(*bones[8 + 2 * side], 0.06f, 0.45f, 1, {0, -0.23f, 0});
    }

    const auto cone = [&](size_t bone, const Vec3& axis, const Vec3& swing, float twist, float swing1,
                          float swing2) {
        auto* j = bones[bone]->AddComponent<ConeTwistJoint>();
        j->SetAxis(axis);
        j->SetSwingAxis(swing);
        j->SetLimits(twist, swing1, swing2);
        j->SetConnectedBody(r.bodies[static_cast<size_t>(kBones[bone].parent)]);
        return j;
    };
    const auto hinge = [&](size_t bone, const Vec3& axis, float low, float high) {
        auto* j = bones[bone]->AddComponent<HingeJoint>();
        j->SetAxis(axis);
        j->SetLimits(true, low, high);
        j->SetConnectedBody(r.bodies[static_cast<size_t>(kBones[bone].parent)]);
        return j;
    };
    r.joints = {
        cone(1, axis::Up, axis::Right, 15, 30, 30),       cone(2, axis::Up, axis::Right, 20, 30, 30),
        cone(3, -axis::Right, axis::Forward, 20, 70, 70), hinge(4, axis::Up, -120, 0),
        cone(5, axis::Right, axis::Forward, 20, 70, 70),  hinge(6, axis::Up, 0, 120),
        cone(7, -axis::Up, axis::Right, 20, 60, 30),      hinge(8, axis::Right, 0, 120),
        cone(9, -axis::Up, axis::Right, 20, 60, 30),      hinge(10, axis::Right, 0, 120),
    };
    return r;
}

}  // namespace platform::testing_physics
