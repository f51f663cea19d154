#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "ragdoll_builder.h"

namespace platform {
namespace {

using testing_physics::PhysicsTest;
using testing_physics::Ragdoll;

class RagdollTest : public PhysicsTest {
  protected:
    // A person standing, posed for one step.
    Ragdoll Standing(const Vec3& feet) {
        Ragdoll person = testing_physics::BuildRagdoll("Person", feet);
        Steps(1);
        return person;
    }
};

TEST_F(RagdollTest, AShotRagdollHoldsTogetherAndStaysAboveTheGround) {
    // Every part of a person is let go and the struck one flung at 50 m/s, as a shot does.
    struct Case {
        size_t struck;
        Vec3 direction;
    };
    const Case cases[] = {
        {testing_physics::kHip, {0, 0, 1}},           {testing_physics::kSpine, {1, 0, 0}},
        {testing_physics::kHead, {0, 0, 1}},          {testing_physics::kHead, {0.3f, -0.5f, 1}},
        {testing_physics::kLeftForeArm, {1, 0, 0}},   {testing_physics::kRightArm, {0, 0.5f, 1}},
        {testing_physics::kRightLowerLeg, {0, 0, 1}},
    };
    Ground();
    float x = -40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing_physics::ragdoll_detail::kRig[c.struck].name);
        Ragdoll person = Standing({x += 10, 0, 0});
        const Vec3 start = person.bodies[c.struck]->transform().position();
        person.SetKinematic(false);
        person.bodies[c.struck]->SetVelocity(glm::normalize(c.direction) * 50.0f);
        float widest = 0;
        float lowest = 0;
        for (int step = 0; step < 50; ++step) {
            Steps(1);
            widest = std::max(widest, person.WidestJoint());
            lowest = std::min(lowest, person.Lowest());
        }
        EXPECT_GT(glm::length(person.bodies[c.struck]->transform().position() - start), 0.5f)
            << "it was flung";
        EXPECT_LT(widest, 0.05f) << "no joint opened";
        // Impacts dip a little into the ground for a step or two; the thinnest limb is 10 cm thick.
        EXPECT_GT(lowest, -0.05f) << "no part passed into the ground";
        DestroyImmediate(person.root);
    }
}

TEST_F(RagdollTest, AKinematicBodyPushesSmoothlyWhileAFlungRagdollSplitsTheStep) {
    // A flung ragdoll splits each step into sub-steps; a kinematic pusher moving at 3 m/s crosses
    // them smoothly, so the box it pushes goes at its speed rather than being kicked.
    Ground();
    Ragdoll person = Standing({-20, 0, 0});
    BoxCollider* pusher = Box("Pusher", {0, 0.5f, 0}, {0.2f, 1, 1});
    pusher->sceneObject().AddComponent<Rigidbody>()->SetKinematic(true);
    Rigidbody* pushed = FallingBox("Pushed", {0.7f, 0.5f, 0});
    Steps(5);
    person.SetKinematic(false);
    person.bodies[testing_physics::kHead]->SetVelocity({0, 0, 50});
    const float speed = 3;
    float fastest = 0;
    for (int step = 1; step <= 15; ++step) {
        pusher->transform().SetPosition({speed * 0.02f * static_cast<float>(step), 0.5f, 0});
        Steps(1);
        fastest = std::max(fastest, pushed->velocity().x);
    }
    EXPECT_NEAR(pushed->velocity().x, speed, 0.3f) << "pushed along";
    EXPECT_LT(fastest, speed * 1.3f) << "never kicked";
}

TEST_F(RagdollTest, APersonShotWhileWalkingFallsOnForward) {
    Ground();
    Ragdoll person = testing_physics::BuildRagdoll("Person", Vec3(0));
    // The person walks forward at 1.3 m/s, as its navigation agent moves it, at 60 frames a second.
    const int walking = runtime.AddSystem(FramePhase::Animation, [&](float) {
        person.root->transform().SetPosition({0, 0, 1.3f * static_cast<float>(runtime.time().time)});
    });
    for (int i = 0; i < 60; ++i) {
        runtime.Frame(1.0f / 60);
    }
    const Vec3 shotAt = person.bodies[testing_physics::kHip]->transform().position();
    person.SetKinematic(false);
    for (const Rigidbody* body : person.bodies) {
        EXPECT_NEAR(body->velocity().z, 1.3f, 0.05f) << body->sceneObject().name();
    }
    runtime.RemoveSystem(walking);  // the agent stops
    for (int i = 0; i < 30; ++i) {
        runtime.Frame(1.0f / 60);
    }
    EXPECT_GT(person.bodies[testing_physics::kHip]->transform().position().z - shotAt.z, 0.4f);
}

}  // namespace
}  // namespace platform
