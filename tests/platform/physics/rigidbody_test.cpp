/*
 * Checks how rigid bodies move: falling and sleeping, following a transform while kinematic,
 * taking velocities and forces, and stopping at thin obstacles. The tests drive the run through
 * whole frames, either of one fixed step or of 1/60 s where the mismatch between frames and steps
 * matters. They then read the result from the body, from its transform or by a ray. Expected
 * numbers rest on a fixed step of 0.02 s except where a test sets another.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "ragdoll_builder.h"

namespace platform {
namespace {

using testing_physics::LowestPoint;
using testing_physics::PhysicsTest;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ADynamicBodyFallsOntoTheGroundCarryingItsChildrenAndSleeps) {
    Ground();
    Rigidbody* body = FallingBox("Crate", {0, 3, 0});
    body->transform().SetEulerAngles({0, 30, 0});
    // The label has no collider or body. It starts 0.5 above the crate's centre and should end
    // there too, at 0.5 + 0.5 = 1.0, carried by its parent's transform.
    SceneObject* label = Object("Label", {0, 3.5f, 0}, &body->sceneObject());
    Seconds(0.5f);
    // Still in the air: 25 steps of free fall cover about 1.3 m, from 3 down to roughly 1.7.
    EXPECT_LT(body->transform().position().y, 2.0f);
    Seconds(3);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->transform().eulerAngles().y, 30, 0.5f);
    EXPECT_NEAR(label->transform().position().y, 1.0f, 0.02f);
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformsExactlyAndDoNotDrift) {
    Ground();
    SceneObject* root = Object("Person", {0, 0, 0});
    // The scale is set before the arm's box is made, so the unit box comes out 1.5 wide; its top
    // is 0.75 above its centre, as the ray check below expects.
    root->transform().SetLocalScale(Vec3(1.5f));
    auto* arm = Box("Arm", {0, 1, 0}, Vec3(1), root)->sceneObject().AddComponent<Rigidbody>();
    arm->SetKinematic(true);
    Rigidbody* resting = FallingBox("Resting", {5, 0.5f, 0});
    resting->SetKinematic(true);
    const Vec3 restingLocal = resting->transform().localPosition();
    const Quat restingRotation = resting->transform().localRotation();

    for (int i = 0; i < 300; ++i) {
        // Each step turns by 0.05 rad and moves 0.15 m along a circle of radius 3 around z = 10.
        // 300 steps make more than two rounds, clear of the resting body at x = 5, z = 0.
        const float angle = static_cast<float>(i) * 0.05f;
        root->transform().SetPosition({std::cos(angle) * 3, 0, std::sin(angle) * 3 + 10});
        root->transform().SetEulerAngles({0, glm::degrees(angle), 0});
        Steps(1);
        // The ray from above meets the top of the box where its transform now stands.
        const Vec3 at = arm->transform().position();
        const auto hits = testing_physics::ByDistance(world().RaycastAll(at + Vec3(0, 5, 0), {0, -1, 0}, 10));
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits[0].rigidbody, arm);
        EXPECT_NEAR(hits[0].point.y, at.y + 0.75f, 1e-4f);
    }
    // Compared for exact equality on purpose: a body that wrote its pose back into the transform
    // could add a rounding error at every step, which a tolerance would hide.
    EXPECT_EQ(resting->transform().localPosition(), restingLocal);
    EXPECT_EQ(resting->transform().localRotation(), restingRotation);
    // A kinematic body does not report itself asleep, even after 300 steps without moving.
    EXPECT_FALSE(resting->IsSleeping());
}

TEST_F(RigidbodyTest, ASetVelocityOrForceFlingsABody) {
    struct Case {
        const char* what;
        std::function<void(Rigidbody&)> apply;
        float expectedSpeed;
    };
    // The bodies have a mass of 2, so the impulse gives 20 / 2 = 10, while a velocity change
    // ignores mass. A force acts for one step: 100 * 0.02 / 2 = 1.
    const Case cases[] = {
        {"velocity",
         [](Rigidbody& b) {
             b.SetVelocity({10, 0, 0});
         },
         10},
        {"impulse",
         [](Rigidbody& b) {
             b.AddForce({20, 0, 0}, ForceMode::Impulse);
         },
         10},
        {"velocity change",
         [](Rigidbody& b) {
             b.AddForce({4, 0, 0}, ForceMode::VelocityChange);
         },
         4},
        {"force",
         [](Rigidbody& b) {
             b.AddForce({100, 0, 0}, ForceMode::Force);
         },
         100 * 0.02f / 2},
        // Released from kinematic in the same frame, as a struck ragdoll part is.
        {"release then velocity",
         [](Rigidbody& b) {
             b.SetKinematic(false);
             b.SetVelocity({10, 0, 0});
         },
         10},
    };
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bodies of earlier cases stay in the scene, so each new one stands 5 further along z to
        // keep them from touching.
        Rigidbody* body = FallingBox(c.what, {0, 10, z += 5}, 2);
        body->SetUseGravity(false);
        // The case's name decides whether its body starts kinematic, so renaming it changes what
        // is tested.
        const bool release = std::string(c.what).starts_with("release");
        body->SetKinematic(release);
        Steps(1);
        c.apply(*body);
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3f);
        // The new speed already counts in the step that follows it: at 10 the body has moved 0.2,
        // and the force's speed of 1 has moved it 0.02.
        EXPECT_NEAR(body->transform().position().x, c.expectedSpeed * 0.02f, 1e-3f);
    }
}

TEST_F(RigidbodyTest, AKinematicBodysVelocityFollowsItsAnimationBetweenFixedSteps) {
    // Animation moves the body every frame (60 a second), the fixed steps come 50 a second: each
    // step meets the body where its animation had it at the step's own time.
    Rigidbody* body = FallingBox("Walker", {0, 1, 0});
    body->SetKinematic(true);
    const Vec3 walk(0.5f, 0, 1.2f);
    const float turn = 90;  // degrees a second about y
    runtime.AddSystem(FramePhase::Animation, [&](float) {
        const float t = static_cast<float>(runtime.time().time);
        body->transform().SetPosition(Vec3(0, 1, 0) + walk * t);
        body->transform().SetEulerAngles({0, turn * t, 0});
    });
    // Six frames hold five steps. If a step simply took the latest frame's pose, most would see
    // 1/60 s of walking spread over 0.02 s, about 0.83 of the true speed, and one in five would
    // see twice that. The tolerance of 0.01 rules this out.
    for (int frame = 1; frame <= 30; ++frame) {
        runtime.Frame(1.0f / 60);
        if (frame > 10) {  // once the steps have the body's motion
            EXPECT_NEAR(glm::length(body->velocity() - walk), 0, 0.01f) << "frame " << frame;
            EXPECT_NEAR(body->angularVelocity().y, glm::radians(turn), 0.01f) << "frame " << frame;
        }
    }
}

TEST_F(RigidbodyTest, ABodyLetGoKeepsItsMotionUnlessGivenAnother) {
    // A kinematic body walking and turning is let go within a frame (as a shot does); velocities
    // given before or after that, in the same frame, decide how it goes on.
    struct Case {
        const char* what;
        std::function<void(Rigidbody&)> letGo;
        Vec3 velocity;
        Vec3 angularVelocity;
    };
    const Vec3 walk(0, 0, 1.3f);
    const Vec3 turn(0, glm::radians(60.0f), 0);
    // A velocity set by hand wins over the motion from the animation, whether it comes before or
    // after the release. Linear and angular parts are separate: the second case replaces the
    // velocity and keeps the turn.
    const Case cases[] = {
        {"let go", [](Rigidbody& b) { b.SetKinematic(false); }, walk, turn},
        {"given a velocity after",
         [](Rigidbody& b) {
             b.SetKinematic(false);
             b.SetVelocity({50, 0, 0});
         },
         {50, 0, 0},
         turn},
        {"stopped after",
         [](Rigidbody& b) {
             b.SetKinematic(false);
             b.SetVelocity(Vec3(0));
             b.SetAngularVelocity(Vec3(0));
         },
         Vec3(0), Vec3(0)},
        {"stopped before",
         [](Rigidbody& b) {
             b.SetVelocity(Vec3(0));
             b.SetAngularVelocity(Vec3(0));
             b.SetKinematic(false);
         },
         Vec3(0), Vec3(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a run of its own, with its own clock and world, so nothing carries over.
        // The objects must be made through this run's scene, not through the fixture's helpers,
        // which use the outer run.
        Runtime run;
        auto* box = run.scene().CreateObject("Walker")->AddComponent<BoxCollider>();
        auto* body = box->sceneObject().AddComponent<Rigidbody>();
        body->SetKinematic(true);
        // Without gravity the distance covered later is just velocity times time.
        body->SetUseGravity(false);
        const int walking = run.AddSystem(FramePhase::Animation, [&](float) {
            const float t = static_cast<float>(run.time().time);
            body->transform().SetPosition(walk * t);
            body->transform().SetEulerAngles({0, glm::degrees(turn.y) * t, 0});
        });
        for (int frame = 0; frame < 20; ++frame) {
            run.Frame(1.0f / 60);
        }
        // Must come before the frames below, or the animation would go on setting the pose of the
        // released body. The callback also holds references to this pass's locals.
        run.RemoveSystem(walking);
        c.letGo(*body);
        // Read back before another frame runs, so the velocity must be right as soon as the body
        // is let go.
        EXPECT_LT(glm::length(body->velocity() - c.velocity), 0.02f);
        EXPECT_LT(glm::length(body->angularVelocity() - c.angularVelocity), 0.02f);
        const Vec3 from = body->transform().position();
        for (int frame = 0; frame < 30; ++frame) {
            run.Frame(1.0f / 60);
        }
        // 30 frames of 1/60 s make 0.5 s: 0.65 m for the walk and 25 m for the body given 50 m/s.
        EXPECT_LT(glm::length(body->transform().position() - from - c.velocity * 0.5f), 0.03f)
            << "goes on so";
    }
}

TEST_F(RigidbodyTest, ContinuousCollisionStopsSmallFastBodiesAtThinWallsAndTheGround) {
    // A fore-arm thrown at a 5 cm wall or at the ground covers more than the obstacle's thickness in
    // one step: without continuous collision it passes through.
    Ground();
    struct Case {
        const char* what;
        Vec3 start;
        Vec3 velocity;
        bool continuous;
        bool stops;
    };
    // At 100 m/s a step covers 2 m against a wall of 0.05 m, and at 60 m/s 1.2 m against ground 1
    // m thick. The last two cases repeat throws without continuous collision, to show that it is
    // what stops the limb.
    const Case cases[] = {
        {"at the wall", {0, 1, 0}, {100, 0, 0}, true, true},
        {"at the wall, turned", {0, 1, 4}, {60, 0, 60}, true, true},
        {"at the ground", {0, 3, 12}, {0, -60, 0}, true, true},
        {"at the wall, without", {0, 1, 20}, {100, 0, 0}, false, false},
        {"at the ground, without", {0, 3, 24}, {0, -60, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool atTheWall = c.velocity.y == 0;
        const Vec3 heading = glm::normalize(c.velocity);
        if (atTheWall) {
            // 5 m ahead, square to the throw.
            BoxCollider* wall = Box("Wall", c.start + heading * 5.0f, {0.05f, 2, 2});
            // The wall is thin along its x axis, so that axis is turned onto the heading. For the
            // throw along (1, 0, 1), atan2 gives 45 degrees, and the minus sign is needed because
            // a positive turn about y takes +x towards -z.
            wall->transform().SetEulerAngles({0, -glm::degrees(std::atan2(heading.z, heading.x)), 0});
        }
        auto* limb = Object(c.what, c.start)->AddComponent<CapsuleCollider>();
        limb->SetRadius(0.05f);
        limb->SetHeight(0.36f);
        auto* body = limb->sceneObject().AddComponent<Rigidbody>();
        body->SetMass(2);
        // Throws at the wall fly level, so gravity is off; otherwise a drop would mix into the
        // result.
        body->SetUseGravity(!atTheWall);
        body->SetContinuousCollision(c.continuous);
        body->SetVelocity(c.velocity);
        Seconds(0.5f);
        const Vec3 at = body->transform().position();
        // The wall's centre is 5 along the heading, so a limb that stopped there has gone less
        // than that. For the ground, the limb's centre must still be above y = 0.
        const bool stopped = atTheWall ? glm::dot(at - c.start, heading) < 5 : at.y > 0;
        EXPECT_EQ(stopped, c.stops) << "at " << at.x << ", " << at.y << ", " << at.z;
        if (c.stops && !atTheWall) {
            // Measured at the capsule's lowest point as it lies, since the centre alone would not
            // show an end sunk into the ground.
            EXPECT_GT(LowestPoint(*limb), -0.03f) << "on the ground, not in it";
        }
    }
}

TEST_F(RigidbodyTest, SlowMotionStepsTwentyFiveTimesPerRealSecond) {
    Rigidbody* body = FallingBox("Falling", {0, 10, 0});
    Steps(1);  // the body exists and starts at rest
    const float start = body->transform().position().y;
    // Scale and step are lowered together: 60 frames of 1/60 s at 0.05 give 0.05 s of game time,
    // which holds 25 steps of 0.002 s. With the old step of 0.02 it would hold just two.
    runtime.time().timeScale = 0.05f;
    runtime.time().fixedDeltaTime = 0.002f;
    for (int frame = 0; frame < 60; ++frame) {
        runtime.Frame(1.0f / 60.0f);
    }
    // Every step adds g·dt to the speed, then moves by it: n steps fall g·dt²·n(n+1)/2.
    const float previous = 9.81f * 0.02f;
    const float dt = 0.002f;
    const int n = 25;
    // The speed of 0.196 gained in the first full step carries on through all 25 steps and adds
    // about 0.0098; the gravity of the short steps adds about 0.0128.
    const float expected = previous * n * dt + 9.81f * dt * dt * n * (n + 1) / 2;
    EXPECT_NEAR(start - body->transform().position().y, expected, 1e-4f);  // one step more or less: 1.4e-3
}

TEST_F(RigidbodyTest, EachRunHasAWorldOfItsOwn) {
    PhysicsWorld* first = &world();
    Box("Box", {0, 0, 3}, Vec3(1));
    EXPECT_EQ(world().RaycastAll({0, 0, 0}, {0, 0, 1}, 10).size(), 1u);
    {
        // While this second run lives, Get answers with its world, which knows nothing of the
        // outer box. The block's end destroys it, and Get must give the first world again with its
        // box still in place.
        Runtime next;
        PhysicsWorld& inner = PhysicsWorld::Get();
        EXPECT_NE(&inner, first);
        EXPECT_TRUE(inner.RaycastAll({0, 0, 0}, {0, 0, 1}, 10).empty());
        EXPECT_NE(PhysicsWorld::Find(next), nullptr);
    }
    EXPECT_EQ(&world(), first);
    EXPECT_EQ(world().RaycastAll({0, 0, 0}, {0, 0, 1}, 10).size(), 1u);
}

TEST_F(RigidbodyTest, CollidersJoinAndLeaveABodyAsComponentsComeAndGo) {
    Ground();
    Rigidbody* body = FallingBox("Body", {0, 5, 0});
    // The sphere sits on a child object without a body of its own, so it joins the nearest one
    // above it, the body on its parent.
    auto* extra = Object("Extra", {0, 5, 2}, &body->sceneObject())->AddComponent<SphereCollider>();
    Steps(1);
    auto hits = testing_physics::ByDistance(world().RaycastAll({0, 10, 2}, {0, -1, 0}, 20));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].collider, extra);
    EXPECT_EQ(hits[0].rigidbody, body);
    // Removes the component alone. The object, its box and the child's sphere remain, so both
    // colliders have to go on without a body.
    DestroyImmediate(body);
    Steps(1);
    hits = testing_physics::ByDistance(world().RaycastAll({0, 10, 2}, {0, -1, 0}, 20));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].collider, extra);
    EXPECT_EQ(hits[0].rigidbody, nullptr);  // static now, where the body left it
}

}  // namespace
}  // namespace platform
