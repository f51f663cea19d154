#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/frame/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform::testing_physics {

// Ray casts report hits unsorted; tests compare them nearest first.
inline std::vector<RaycastHit> ByDistance(std::vector<RaycastHit> hits) {
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return hits;
}

// A fresh run of the game per test, with helpers that build simple solids.
class PhysicsTest : public ::testing::Test {
  protected:
    SceneObject* Object(const std::string& name, const Vec3& position, SceneObject* parent = nullptr) {
        SceneObject* o = runtime.scene().CreateObject(name, parent);
        o->transform().SetPosition(position);
        return o;
    }
    BoxCollider* Box(const std::string& name, const Vec3& position, const Vec3& size,
                     SceneObject* parent = nullptr) {
        auto* box = Object(name, position, parent)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // A box of 100 × 1 × 100 whose top lies at y = 0.
    BoxCollider* Ground() { return Box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
    Rigidbody* FallingBox(const std::string& name, const Vec3& position, float mass = 1) {
        BoxCollider* box = Box(name, position, Vec3(1));
        auto* body = box->sceneObject().AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    // Runs frames of the fixed step's length, so that each frame is one physics step.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(runtime.time().fixedDeltaTime);
        }
    }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / runtime.time().fixedDeltaTime + 0.5f)); }
    PhysicsWorld& world() { return PhysicsWorld::Get(); }

    Runtime runtime;
};

}  // namespace platform::testing_physics
