#include <gtest/gtest.h>

#include "e2e/game_test.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/scene/template.h"
#include "stage/NPCController.h"
#include "stage/StageController.h"

namespace longshot::testing_support {
namespace {

// The lowest point of a placed collider.
float LowestPoint(const platform::PlacedShape& placed) {
    const platform::ColliderShape& s = placed.shape;
    const glm::mat3 r = glm::mat3_cast(placed.rotation);
    switch (s.kind) {
        case platform::ColliderShape::Kind::Sphere:
            return placed.position.y - s.radius;
        case platform::ColliderShape::Kind::Capsule:
            return placed.position.y - std::abs(r[s.axis].y) * (s.height / 2 - s.radius) - s.radius;
        case platform::ColliderShape::Kind::Box:
            return placed.position.y -
                   (std::abs(r[0].y) * s.halfExtents.x + std::abs(r[1].y) * s.halfExtents.y +
                    std::abs(r[2].y) * s.halfExtents.z);
    }
    return placed.position.y;
}

// How far a joint has opened: the distance between its frame as seen from its own body and as seen
// from the body it holds to.
float JointGap(const platform::Joint& joint) {
    const platform::Joint::Frames& f = joint.frames();
    const platform::Vec3 own = joint.transform().TransformPoint(f.ownPosition);
    const platform::Vec3 other = f.onConnectedBody
                                     ? joint.connectedBody()->transform().TransformPoint(f.otherPosition)
                                     : f.otherPosition;
    return glm::length(own - other);
}

class RagdollTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        stage = StageInLobby();
        ASSERT_NE(stage, nullptr);
    }

    NPCController* Spawn(const platform::Vec3& at, float yaw) {
        platform::SceneObject* object = platform::Instantiate("Prefabs/NPC/Person", &stage->sceneObject());
        object->transform().SetPosition(at);
        object->transform().SetRotation(platform::FromEuler({0, yaw, 0}));
        auto* npc = object->GetComponent<NPCController>();
        npc->npcStates = {NPCState::Idle};
        npc->Initialize();
        return npc;
    }

    StageController* stage = nullptr;
};

TEST_F(RagdollTest, StruckPeopleFallWholeAndComeToRestOnTheGroundOutsideTheWalls) {
    // The wall nearest the street on the south side: its front faces +z.
    platform::SceneObject* wall = nullptr;
    platform::SceneObject* buildings = stage->sceneObject().Find("Buildings");
    for (int i = 0; i < buildings->childCount(); ++i) {
        platform::SceneObject* b = buildings->child(i);
        const float front = b->transform().position().z + b->transform().localScale().z / 2;
        if (b->transform().position().z < 0 && std::abs(b->transform().position().x) < 30 &&
            (wall == nullptr ||
             front > wall->transform().position().z + wall->transform().localScale().z / 2)) {
            wall = b;
        }
    }
    ASSERT_NE(wall, nullptr);
    const float wallFront = wall->transform().position().z + wall->transform().localScale().z / 2;
    const float x = wall->transform().position().x;

    // One faces the wall 0.8 m from it and is struck in the head towards it; one is struck in the leg
    // along the street.
    NPCController* headShot = Spawn({x, 0, wallFront + 0.8f}, 180);
    NPCController* legShot = Spawn({x + 4, 0, wallFront + 4}, 90);
    game->StepFrames(5);
    headShot->OnHitBullet(headShot->RagdollController()->GetRagdollRigidbody(BodyPart::Head), {0, -0.1f, -1});
    legShot->OnHitBullet(legShot->RagdollController()->GetRagdollRigidbody(BodyPart::RightLowerLeg),
                         {1, 0, 0});

    float widestGap = 0;
    float lowest = 1;
    float nearestWall = 1;
    const int frames = 3 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        game->StepFrames(1);
        for (NPCController* npc : {headShot, legShot}) {
            for (const auto& body : npc->RagdollController()->ragdollRigidbodys) {
                const platform::PlacedShape placed = body->GetComponent<platform::Collider>()->Placed();
                lowest = std::min(lowest, LowestPoint(placed));
                nearestWall = std::min(nearestWall, placed.position.z - wallFront);
                if (const auto* joint = body->GetComponent<platform::Joint>()) {
                    widestGap = std::max(widestGap, JointGap(*joint));
                }
            }
        }
    }
    EXPECT_LT(widestGap, 0.05f) << "a joint opened";
    // A flung body may dip a few centimetres into the ground for a step; how deep depends on the
    // order in which the solver meets the contacts, which any other body in the world shifts.
    EXPECT_GT(lowest, -0.04f) << "a body sank into the ground";
    EXPECT_GT(nearestWall, 0.0f) << "a body went into the wall";
    for (NPCController* npc : {headShot, legShot}) {
        const platform::Rigidbody* hip = npc->RagdollController()->GetRagdollRigidbody(BodyPart::Hip);
        EXPECT_LT(hip->transform().position().y, 0.5f) << "did not fall";
        for (const auto& body : npc->RagdollController()->ragdollRigidbodys) {
            EXPECT_LT(glm::length(body->velocity()), 0.2f) << body->sceneObject().name() << " still moves";
        }
    }
}

}  // namespace
}  // namespace longshot::testing_support
