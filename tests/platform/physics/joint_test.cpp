/*
 * Checks joints by what bodies do under simulation: a ragdoll's fall, limited rods, and joints
 * whose connected body goes away or whose own body is absent. Each test sets up colliders, bodies
 * and joints, advances the world by steps or seconds, then measures positions, directions and the
 * gap at the joint. Rods have their collider shifted so that the object's origin is one end, which
 * makes that origin the point the joint must hold. Kinematic bodies follow their transforms, so
 * they serve as posts that carry whatever is joined to them.
 */
#include "platform/physics/joint.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/log/log.h"
#include "platform/physics/world_pose.h"
#include "ragdoll_builder.h"

namespace platform {
namespace {

using testing_physics::PhysicsTest;
using testing_physics::Separation;

class JointTest : public PhysicsTest {};

TEST_F(JointTest, ARagdollReleasedFromStandingFallsAndComesToRestOnTheGround) {
    Ground();
    testing_physics::Ragdoll ragdoll = testing_physics::BuildRagdoll("Person", {0, 0, 0});
    Steps(5);  // standing, driven by its (still) transforms
    // Still at its built height to within 1e-5: while kinematic, the bodies must not sag under
    // gravity or be pulled about by their joints.
    EXPECT_NEAR(ragdoll.bodies[0]->transform().position().y, 0.95f, 1e-5f);
    ragdoll.SetKinematic(false);
    ragdoll.bodies[1]->SetVelocity({0, 0, 3});  // a push in the back

    float lowest = 1;
    float widest = 0;
    // Holds the first step of the current unbroken rest, or -1 while anything moves.
    int restingAt = -1;
    for (int step = 0; step < 250; ++step) {  // 5 s
        Steps(1);
        // The worst values over the whole fall are kept, because a limb could sink into the ground
        // or a joint open for a moment and recover before the end.
        lowest = std::min(lowest, ragdoll.Lowest());
        widest = std::max(widest, ragdoll.WidestJoint());
        // A slow body counts as resting too, so the test does not depend on when the engine puts
        // bodies to sleep.
        const bool resting = std::all_of(
            ragdoll.bodies.begin(), ragdoll.bodies.end(),
            [](const Rigidbody* b) { return b->IsSleeping() || glm::length(b->velocity()) < 0.05f; });
        if (resting && restingAt < 0) {
            restingAt = step;
        } else if (!resting) {
            // Any movement cancels the rest noted so far. With all bodies still from step 90, a
            // twitch at 120 and stillness from 130 on, the result is 130 and not 90.
            restingAt = -1;
        }
    }
    EXPECT_LT(ragdoll.bodies[0]->transform().position().y, 0.4f) << "the hip fell";
    EXPECT_GT(ragdoll.bodies[0]->transform().position().z, 0.2f) << "forward, as pushed";
    // Impacts dip a little into the ground for a few steps; the thinnest limb is 9 cm thick.
    EXPECT_GT(lowest, -0.06f) << "no body passed into the ground";
    EXPECT_GT(ragdoll.Lowest(), -0.015f) << "at rest on the ground";
    EXPECT_LT(widest, 0.05f) << "no joint came apart";
    // Needed beside the check below, since -1 would pass as less than 200.
    EXPECT_GE(restingAt, 0) << "still moving after 5 s";
    // 250 steps make 5 s, so a step is 0.02 s and 200 of them are 4 s.
    EXPECT_LT(restingAt, 200) << "at rest within 4 s";
}

TEST_F(JointTest, AFallingRagdollFallsAlikeInEveryRun) {
    const auto fall = [] {
        // A runtime of its own for each call keeps contacts, sleeping states and the clock of one
        // fall out of the next.
        Runtime run;
        auto* ground = run.scene().CreateObject("Ground")->AddComponent<BoxCollider>();
        ground->SetSize({20, 1, 20});
        ground->transform().SetPosition({0, -0.5f, 0});
        testing_physics::Ragdoll ragdoll = testing_physics::BuildRagdoll("Person", {0, 0, 0});
        // One frame passes while the ragdoll is still kinematic, so that the release happens in a
        // running world, as it does in the test above.
        run.Frame(0.02f);
        ragdoll.SetKinematic(false);
        ragdoll.bodies[2]->SetVelocity({1, 0, 2});
        for (int i = 0; i < 100; ++i) {
            run.Frame(0.02f);
        }
        std::vector<float> state;
        for (const Rigidbody* b : ragdoll.bodies) {
            const Transform& t = b->transform();
            // Position and all four rotation components of each body, seven floats apiece, so a
            // difference in any limb shows.
            state.insert(state.end(),
                         {t.localPosition().x, t.localPosition().y, t.localPosition().z, t.localRotation().x,
                          t.localRotation().y, t.localRotation().z, t.localRotation().w});
        }
        return state;
    };
    const std::vector<float> first = fall();
    // Exact equality on floats: two runs with the same input must agree to the last bit that a
    // comparison can see, not merely come close.
    EXPECT_EQ(fall(), first);
}

TEST_F(JointTest, LimitedJointsStopAtTheirLimits) {
    // A rod reaching forward from a pivot fixed in the world falls under gravity until a limit holds it.
    struct Case {
        const char* what;
        std::function<Joint*(SceneObject&)> make;
        // At rest the rod's forward y is minus this value: 60 degrees below the horizontal gives
        // about 0.866, hanging straight down gives 1.
        float restingDrop;  // sine of the angle below the horizontal at rest
    };
    const Case cases[] = {
        {"hinge up to 60",
         [](SceneObject& o) {
             auto* j = o.AddComponent<HingeJoint>();
             // The two limits differ so that the sign of the angle is tested as well. Falling has
             // to count as positive and stop at 60; with the sign reversed the rod would stop at
             // 20. The next case swaps the numbers.
             j->SetLimits(true, -20, 60);
             return j;
         },
         std::sin(glm::radians(60.0f))},
        {"hinge up to 20",
         [](SceneObject& o) {
             auto* j = o.AddComponent<HingeJoint>();
             j->SetLimits(true, -60, 20);
             return j;
         },
         std::sin(glm::radians(20.0f))},
        {"hinge free", [](SceneObject& o) { return o.AddComponent<HingeJoint>(); }, 1},
        {"cone of 30",
         [](SceneObject& o) {
             auto* j = o.AddComponent<ConeTwistJoint>();
             // The cone is laid around the rod's own direction, so a fall tilts the rod away from
             // the axis and is stopped by the 30 degree limit, whose sine is 0.5.
             j->SetAxis(axis::Forward);
             j->SetLimits(10, 30, 30);
             return j;
         },
         0.5f},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // x grows before it is used, placing the rods at 3, 6, 9 and 12. Earlier rods stay in the
        // world, so the spacing keeps them from touching.
        BoxCollider* rod = Box(c.what, {x += 3, 5, 0}, {0.1f, 0.1f, 1});
        // The box is 1 long in z, so this shift makes it reach from the origin to z 1 and puts its
        // weight to one side of the pivot; centred on the pivot, it would have no reason to fall.
        rod->SetCenter({0, 0, 0.5f});
        auto* body = rod->sceneObject().AddComponent<Rigidbody>();
        // Drag takes the swing out of the rod, so that after 6 s it is compared at rest and not
        // somewhere in its motion.
        body->SetDrag(0.6f);
        body->SetAngularDrag(0.6f);
        Joint* joint = c.make(rod->sceneObject());
        Seconds(6);
        EXPECT_NEAR(-rod->transform().forward().y, c.restingDrop, 0.04f);
        EXPECT_LT(Separation(*joint), 0.01f);
        // The pivot end must not have moved: a rod could have the right slope and still have
        // drifted away from its joint.
        EXPECT_LT(glm::length(rod->transform().position() - Vec3(x, 5, 0)), 0.01f);
    }
}

TEST_F(JointTest, AJointWhoseConnectedBodyIsDestroyedHoldsToTheWorldWhereItIs) {
    auto* post = Box("Post", {0, 5, 0}, Vec3(0.2f))->sceneObject().AddComponent<Rigidbody>();
    // A kinematic post is not dragged down by the rod's weight, so the rod is what has to move.
    post->SetKinematic(true);
    BoxCollider* rod = Box("Rod", {0, 5, 0}, {0.1f, 0.1f, 1});
    rod->SetCenter({0, 0, 0.5f});
    auto* body = rod->sceneObject().AddComponent<Rigidbody>();
    body->SetDrag(0.6f);
    body->SetAngularDrag(0.6f);
    auto* hinge = rod->sceneObject().AddComponent<HingeJoint>();
    hinge->SetConnectedBody(post);
    post->transform().SetPosition({0, 5, 2});  // the post carries the rod along
    Seconds(4);
    EXPECT_NEAR(rod->transform().position().z, 2, 0.02f);
    DestroyImmediate(&post->sceneObject());
    Seconds(2);
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    // The rod stays at z 2, where the post had carried it; it neither drops nor returns to z 0
    // where the hinge was made.
    EXPECT_LT(glm::length(rod->transform().position() - Vec3(0, 5, 2)), 0.02f);
    EXPECT_NEAR(-rod->transform().forward().y, 1, 0.04f);
}

TEST_F(JointTest, AJointWaitsForAnInactiveConnectedBodyAndHoldsAgainWhenItReturns) {
    auto* post = Box("Post", {0, 5, 0}, Vec3(0.2f))->sceneObject().AddComponent<Rigidbody>();
    post->SetKinematic(true);
    BoxCollider* rod = Box("Rod", {0, 5, 0}, {0.1f, 0.1f, 1});
    rod->SetCenter({0, 0, 0.5f});
    // With the post inactive nothing holds the rod, and gravity would pull it away during the five
    // steps; without gravity only the returning joint can move it.
    rod->sceneObject().AddComponent<Rigidbody>()->SetUseGravity(false);
    rod->sceneObject().AddComponent<HingeJoint>()->SetConnectedBody(post);
    Steps(1);
    post->sceneObject().SetActive(false);
    Steps(5);
    post->sceneObject().SetActive(true);
    // Moving the post after its return makes the renewed joint visible: a rod left unattached
    // would remain at z 0.
    post->transform().SetPosition({0, 5, 1});
    Seconds(1);
    EXPECT_NEAR(rod->transform().position().z, 1, 0.02f) << "the post carries the rod again";
}

TEST_F(JointTest, AJointWithoutABodyIsReportedAndLeftOff) {
    log::Capture capture;
    BoxCollider* loose = Box("Loose", {0, 1, 0}, Vec3(1));
    loose->sceneObject().AddComponent<HingeJoint>();
    Steps(1);
    Box("Other", {5, 1, 0}, Vec3(1));  // another change: the joint is looked at again, reported once
    Steps(1);
    // Stops the test unless there is exactly one line, which also makes the index below valid.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find("needs a Rigidbody"), std::string::npos);
    // Given its body, it holds: the box hangs where it is.
    loose->sceneObject().AddComponent<Rigidbody>();
    // A second is long enough for an unheld box to fall far beyond the tolerance, so staying at y
    // 1 shows that the joint took effect once its body was added.
    Seconds(1);
    EXPECT_NEAR(loose->transform().position().y, 1, 0.01f);
}

}  // namespace
}  // namespace platform
