// Where the simulation, navigation and animation sit in the frame, seen from the game's hooks.

#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/frame/runtime.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// Stands for an animator: moves its object one metre along x in every frame's animation phase, and
// notes where the object was when it did.
struct Slide : anim::AnimatedComponent {
    void Advance(float) override {
        seen.push_back(transform().position());
        transform().SetPosition(transform().position() + Vec3(1, 0, 0));
    }
    std::vector<Vec3> seen;
};

class FrameOrderTest : public ::testing::Test {
  protected:
    Runtime runtime;
};

TEST_F(FrameOrderTest, ARayCastInOnFrameMeetsAKinematicBodyWhereItsAnimationPutItThisFrame) {
    SceneObject* mover = runtime.scene().CreateObject("Mover");
    mover->AddComponent<BoxCollider>();
    mover->AddComponent<Rigidbody>()->SetKinematic(true);
    mover->AddComponent<Slide>();
    struct Probe : Component {
        void OnFrame() override {
            const float x = mover->transform().position().x;
            hitsHere.push_back(PhysicsWorld::Get().RaycastAll({x, 5, 0}, {0, -1, 0}, 10).size());
            hitsBehind.push_back(PhysicsWorld::Get().RaycastAll({x - 1, 5, 0}, {0, -1, 0}, 10).size());
        }
        SceneObject* mover = nullptr;
        std::vector<size_t> hitsHere;
        std::vector<size_t> hitsBehind;
    };
    auto* probe = runtime.scene().CreateObject("Probe")->AddComponent<Probe>();
    probe->mover = mover;
    // Four frames to each fixed step: most frames have no step.
    runtime.time().fixedDeltaTime = 0.02f;
    for (int frame = 0; frame < 8; ++frame) {
        runtime.Frame(0.005f);
    }
    EXPECT_EQ(probe->hitsHere, std::vector<size_t>(8, 1));
    EXPECT_EQ(probe->hitsBehind, std::vector<size_t>(8, 0));
}

TEST_F(FrameOrderTest, AgentsMoveBeforeAnimatorsPoseThem) {
    // The animator is made before anything navigates, so it does not come first by being older.
    SceneObject* walker = runtime.scene().CreateObject("Walker");
    auto* slide = walker->AddComponent<Slide>();
    SceneObject* stage = runtime.scene().CreateObject("Stage");
    stage->AddComponent<NavMeshSurface>();
    SceneObject* ground = runtime.scene().CreateObject("Ground", stage);
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    slide->SetEnabled(false);
    runtime.Frame(1.0f / 30);
    ASSERT_TRUE(agent->SetDestination({20, 0, 0}));
    slide->SetEnabled(true);
    for (int frame = 0; frame < 30; ++frame) {
        const Vec3 before = walker->transform().position();
        runtime.Frame(1.0f / 30);
        // The animator saw the agent's move of this frame, then moved on from there.
        ASSERT_EQ(slide->seen.size(), static_cast<size_t>(frame + 1));
        EXPECT_NE(slide->seen.back(), before) << "frame " << frame;
        EXPECT_EQ(slide->seen.back() + Vec3(1, 0, 0), walker->transform().position()) << "frame " << frame;
    }
}

}  // namespace
}  // namespace platform
