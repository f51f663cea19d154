/*
 * Builds small walkable scenes for navigation tests and steps them at a fixed frame time. Stage
 * comes first, since the solids are made as its children; agents are separate scene objects.
 * Buildings are both colliders in the scene and footprints in a list, and the list lets tests
 * judge positions without asking the mesh.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/collider.h"

namespace platform::testing_nav {

// A fresh run per test with a street stage: a square of ground under a NavMeshSurface, closed
// buildings on it, and agents walking about.
class NavTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    struct Footprint {
        Vec3 center;
        Vec3 size;
        // Compares x and z only. A positive margin shrinks the footprint and a negative one widens
        // it: with size 8 and margin -1, points less than 5 from the centre are held.
        bool Holds(const Vec3& p, float margin = 0) const {
            return std::abs(p.x - center.x) < size.x / 2 - margin &&
                   std::abs(p.z - center.z) < size.z / 2 - margin;
        }
    };

    SceneObject* Stage(float side) {
        stage = runtime.scene().CreateObject("Stage");
        stage->AddComponent<NavMeshSurface>();
        // A box 1 thick centred at -0.5 puts the walkable top at y = 0.
        Solid("Ground", {0, -0.5f, 0}, {side, 1, side});
        return stage;
    }
    BoxCollider* Solid(const std::string& name, const Vec3& center, const Vec3& size) {
        SceneObject* o = runtime.scene().CreateObject(name, stage);
        o->transform().SetPosition(center);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // A closed building standing on the ground.
    void Building(const Vec3& at, const Vec3& size) {
        // Raised by half its height to stand on the ground: a building 6 high is centred at y = 3.
        Solid("Building", at + Vec3(0, size.y / 2, 0), size);
        buildings.push_back({at, size});
    }
    NavMeshAgent* Agent(const std::string& name, const Vec3& at, float speed = 2) {
        SceneObject* o = runtime.scene().CreateObject(name);
        o->transform().SetPosition(at);
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->SetSpeed(speed);
        return agent;
    }
    const NavMesh& Mesh() {
        const NavMesh* mesh = NavWorld::Get().mesh();
        EXPECT_NE(mesh, nullptr);
        return *mesh;
    }
    bool InsideABuilding(const Vec3& p, float margin = 0) const {
        for (const Footprint& b : buildings) {
            if (b.Holds(p, margin)) {
                return true;
            }
        }
        return false;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(kFrame);
        }
    }
    // Runs frames until `done` holds or `seconds` have passed; false on the timeout.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        // `done` is asked after each frame, never before the first; 30 seconds allow about 900
        // frames.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            runtime.Frame(kFrame);
            if (done()) {
                return true;
            }
        }
        return false;
    }

    Runtime runtime;
    SceneObject* stage = nullptr;
    // Filled only by Building, so boxes added through Solid alone do not count as buildings.
    std::vector<Footprint> buildings;
};

}  // namespace platform::testing_nav
