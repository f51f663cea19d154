/*
 * Casts rays at small scenes built with the fixture's helpers and checks which colliders are met,
 * at what point and distance, and which body and transform a hit names. Many casts follow a change
 * directly, with no step between, so they check that the query itself takes up what the game has
 * just done. Where Steps or Seconds is called, simulated time is part of the case. Where the order
 * of hits matters, they go through ByDistance first.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace platform {
namespace {

using testing_physics::ByDistance;
using testing_physics::PhysicsTest;

// Compares axis by axis, so a failure shows which coordinate is off. The checks are EXPECT, not
// ASSERT, so the caller's loop goes on after a mismatch.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, ARayThroughTwoBoxesAndAWallMeetsAllThree) {
    Box("Near", {0, 0, 3}, Vec3(1));
    Box("Turned", {0, 0, 6}, Vec3(1))->transform().SetEulerAngles({0, 45, 0});
    Box("Wall", {0, 0, 10}, {4, 4, 0.5f});
    // sqrt(0.5) = 0.707 serves twice: as each component of a normal turned by 45 degrees, and as
    // half the diagonal of the unit box. The turned box's front face therefore crosses the ray's
    // line x = 0.1 at z = 6 + 0.1 - 0.707 = 5.393, and its back face at 6 - 0.1 + 0.707 = 6.607.
    const float diagonal = std::sqrt(0.5f);

    struct Case {
        Vec3 origin;
        Vec3 direction;
        std::vector<std::string> names;
        std::vector<Vec3> points;
        std::vector<Vec3> normals;
    };
    // The rays run at x = 0.1, not 0, because at x = 0 they would strike the turned box on its
    // edge, where the normal is ambiguous. The second case runs back through the same boxes and
    // expects their other faces.
    const Case cases[] = {
        {{0.1f, 0.2f, 0},
         {0, 0, 1},
         {"Near", "Turned", "Wall"},
         {{0.1f, 0.2f, 2.5f}, {0.1f, 0.2f, 6 + 0.1f - diagonal}, {0.1f, 0.2f, 9.75f}},
         {{0, 0, -1}, {diagonal, 0, -diagonal}, {0, 0, -1}}},
        {{0.1f, 0.2f, 20},
         {0, 0, -2},  // length does not matter
         {"Wall", "Turned", "Near"},
         {{0.1f, 0.2f, 10.25f}, {0.1f, 0.2f, 6 - 0.1f + diagonal}, {0.1f, 0.2f, 3.5f}},
         {{0, 0, 1}, {diagonal, 0, diagonal}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        const auto hits = ByDistance(world().RaycastAll(c.origin, c.direction, 20));
        ASSERT_EQ(hits.size(), 3u);
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].collider->sceneObject().name(), c.names[i]);
            ExpectNear(hits[i].point, c.points[i]);
            ExpectNear(hits[i].normal, c.normals[i]);
            // Distance is in world units, not in multiples of the direction: the backward ray has
            // a direction of length 2, yet its first hit is 20 - 10.25 = 9.75 away.
            EXPECT_NEAR(hits[i].distance, glm::length(c.points[i] - c.origin), 1e-3f);
            // These boxes have no rigid body, so the hit falls back to the collider's own
            // transform. A later test covers colliders that belong to a body.
            EXPECT_EQ(hits[i].transform, &hits[i].collider->transform());
            EXPECT_EQ(hits[i].rigidbody, nullptr);
        }
    }
}

TEST_F(RaycastTest, TheRayEndsAtItsDistanceAndSkipsWhatHoldsItsOrigin) {
    Box("Near", {0, 0, 3}, Vec3(1));
    Box("Far", {0, 0, 6}, Vec3(1));
    // The front faces lie at z = 2.5 and 5.5, so a length of 5.4 ends just short of the far box
    // and 5.6 just reaches it.
    EXPECT_EQ(world().RaycastAll({0, 0, 0}, {0, 0, 1}, 5.4f).size(), 1u);
    EXPECT_EQ(world().RaycastAll({0, 0, 0}, {0, 0, 1}, 5.6f).size(), 2u);
    // This ray starts at the centre of the near box. Neither its entry nor its exit face is
    // reported, which leaves the far box alone.
    const auto fromInside = world().RaycastAll({0, 0, 3}, {0, 0, 1}, 10);
    ASSERT_EQ(fromInside.size(), 1u);
    EXPECT_EQ(fromInside[0].collider->sceneObject().name(), "Far");
    // A direction of zero length and a ray of zero length are both accepted and meet nothing.
    EXPECT_TRUE(world().RaycastAll({0, 0, 0}, {0, 0, 0}, 10).empty());
    EXPECT_TRUE(world().RaycastAll({0, 0, 0}, {0, 0, 1}, 0).empty());

    RaycastHit nearest;
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, nearest, 10));
    EXPECT_EQ(nearest.collider->sceneObject().name(), "Near");
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 1, 0}, nearest, 10));
}

TEST_F(RaycastTest, HitsOnABodysChildCollidersReportTheBodysTransform) {
    SceneObject* person = Object("Person", {0, 1, 5});
    auto* body = person->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    // Positions given to the helpers are world positions even with a parent, so the chest spans y
    // = 1.2 to 1.8 and the head 2.0 to 2.4. The person's own object has no collider, just the
    // body.
    BoxCollider* chest = Box("Chest", {0, 1.5f, 5}, {0.6f, 0.6f, 0.4f}, person);
    chest->sceneObject().SetTag("Player");
    auto* head = Object("Head", {0, 2.2f, 5}, person)->AddComponent<SphereCollider>();
    head->SetRadius(0.2f);
    BoxCollider* wall = Box("Wall", {0, 1.5f, 9}, {4, 4, 0.5f});

    struct Case {
        float height;
        Collider* collider;
        Vec3 normal;
    };
    // Each height crosses one part and then the wall, which reaches from y = -0.5 to 3.5. The
    // head's ray goes through the sphere's centre, so its normal points straight back as the
    // chest's does.
    for (const Case& c : {Case{1.5f, chest, {0, 0, -1}}, Case{2.2f, head, {0, 0, -1}}}) {
        const auto hits = ByDistance(world().RaycastAll({0, c.height, 0}, {0, 0, 1}, 20));
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits[0].collider, c.collider);
        EXPECT_EQ(hits[0].rigidbody, body);
        // The hit's collider is the child that was struck, but its transform is that of the object
        // carrying the body. Code that needs the struck part must go through the collider.
        EXPECT_EQ(hits[0].transform, &person->transform());
        EXPECT_EQ(hits[0].collider->attachedRigidbody(), body);
        ExpectNear(hits[0].normal, c.normal);
    }
    const auto chestHits = ByDistance(world().RaycastAll({0, 1.5f, 0}, {0, 0, 1}, 20));
    // The tag sits on the chest's object, not on the person, so it is found through the collider
    // and not through the hit's transform.
    EXPECT_TRUE(chestHits[0].collider->CompareTag("Player"));
    EXPECT_EQ(chestHits[1].collider, wall);
    EXPECT_EQ(chestHits[1].transform, &wall->transform());
    EXPECT_EQ(wall->attachedRigidbody(), nullptr);
}

TEST_F(RaycastTest, TheIgnoredLayerAndTriggersAreLeftOutAsAsked) {
    Box("Plain", {0, 0, 2}, Vec3(1));
    Box("Ignored", {0, 0, 4}, Vec3(1))->SetLayer(layers::kIgnoreRaycast);
    Box("Trigger", {0, 0, 6}, Vec3(1))->SetTrigger(true);

    struct Case {
        bool globalTriggers;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<std::string> names;
    };
    // The world's trigger setting counts under UseGlobal alone: Collide finds the trigger with the
    // setting off, and Ignore drops it with the setting on. The mask is a set of bits, one per
    // layer, so the last case shifts 1 by the layer's index to meet that layer by itself.
    const Case cases[] = {
        {true, layers::kDefaultRaycastLayers, QueryTriggers::UseGlobal, {"Plain", "Trigger"}},
        {false, layers::kDefaultRaycastLayers, QueryTriggers::UseGlobal, {"Plain"}},
        {false, layers::kDefaultRaycastLayers, QueryTriggers::Collide, {"Plain", "Trigger"}},
        {true, layers::kDefaultRaycastLayers, QueryTriggers::Ignore, {"Plain"}},
        {true, layers::kAll, QueryTriggers::UseGlobal, {"Plain", "Ignored", "Trigger"}},
        {true, 1u << layers::kIgnoreRaycast, QueryTriggers::UseGlobal, {"Ignored"}},
    };
    for (const Case& c : cases) {
        world().SetQueriesHitTriggers(c.globalTriggers);
        std::vector<std::string> names;
        for (const RaycastHit& hit :
             ByDistance(world().RaycastAll({0, 0, 0}, {0, 0, 1}, 10, c.mask, c.triggers))) {
            names.push_back(hit.collider->sceneObject().name());
        }
        EXPECT_EQ(names, c.names) << "mask " << c.mask << ", triggers " << static_cast<int>(c.triggers);
    }
    // A trigger is no obstacle to bodies: a box falls through it.
    world().SetQueriesHitTriggers(true);
    Box("Floor trigger", {0, -1, 20}, {4, 0.5f, 4})->SetTrigger(true);
    Rigidbody* falling = FallingBox("Falling", {0, 0, 20});
    Seconds(1);
    // About 5 m of free fall fit in the second. A solid floor there has its top at -0.75 and would
    // have held the box's centre at -0.25.
    EXPECT_LT(falling->transform().position().y, -2.0f);
}

TEST_F(RaycastTest, CollidersSwitchedOffOrOnAreMetOrNotAtOnceAndDestroyedOnesNever) {
    BoxCollider* box = Box("Box", {0, 0, 3}, Vec3(1));
    // Casts afresh at every call, so each check below sees the state left by the line before it.
    const auto count = [&] { return world().RaycastAll({0, 0, 0}, {0, 0, 1}, 10).size(); };
    EXPECT_EQ(count(), 1u);
    box->sceneObject().SetActive(false);
    EXPECT_EQ(count(), 0u);  // at once, before the next step
    Steps(1);
    EXPECT_EQ(count(), 0u);
    box->sceneObject().SetActive(true);
    EXPECT_EQ(count(), 1u);  // at once too: a person coming out of a door can be hit that frame
    box->SetEnabled(false);
    EXPECT_EQ(count(), 0u);
    box->SetEnabled(true);
    EXPECT_EQ(count(), 1u);
    // The collider goes with its object, so box must not be used from here on; count looks at the
    // world alone.
    DestroyImmediate(&box->sceneObject());
    EXPECT_EQ(count(), 0u);

    // A kinematic body switched back on is met where its object now stands.
    Rigidbody* body = FallingBox("Part", {0, 0, 3});
    body->SetKinematic(true);
    EXPECT_EQ(count(), 1u);
    body->sceneObject().SetActive(false);
    // The move happens while the object is inactive. Had the body kept its old pose when switched
    // back on, the distance below would be 2.5 instead of 6 - 0.5 = 5.5.
    body->transform().SetPosition({0, 0, 6});
    EXPECT_EQ(count(), 0u);
    body->sceneObject().SetActive(true);
    ASSERT_EQ(count(), 1u);
    EXPECT_NEAR(world().RaycastAll({0, 0, 0}, {0, 0, 1}, 10).front().distance, 5.5f, 1e-3f);
}

TEST_F(RaycastTest, CollidersFollowTheirObjectsAndShapeChanges) {
    BoxCollider* box = Box("Box", {0, 0, 3}, Vec3(1));
    box->transform().SetPosition({0, 0, 8});
    Steps(1);
    auto hits = world().RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 7.5f, 1e-3f);
    // Both changes must be taken up for the front face to stay at 7.5: the centre is now at 8 + 1
    // = 9 and the half depth 1.5. The new size alone would give 6.5, the new centre alone 8.5.
    box->SetSize({1, 1, 3});
    box->SetCenter({0, 0, 1});
    hits = world().RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 7.5f, 1e-3f);
    box->transform().SetLocalScale(Vec3(2));  // scale is read when the shape is built
    // Setting the size after the scale makes the shape anew with that scale, which applies to the
    // centre offset too: the centre lies at 8 + 2 = 10, half the depth is 1, so the face is at 9.
    box->SetSize({1, 1, 1});
    hits = world().RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 9.0f, 1e-3f);
}

TEST_F(RaycastTest, ABufferGivenToTheRayHoldsOnlyThatRaysHits) {
    Box("Near", {0, 0, 3}, Vec3(1));
    Box("Far", {0, 0, 6}, Vec3(1));
    std::vector<RaycastHit> hits;
    world().RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 10);
    EXPECT_EQ(hits.size(), 2u);
    // The same vector is passed again without being cleared by the caller: a ray that meets
    // nothing must leave it empty, not holding the two earlier hits.
    world().RaycastAll({0, 0, 0}, {0, 1, 0}, hits, 10);
    EXPECT_TRUE(hits.empty());
    world().RaycastAll({0, 0, 4.5f}, {0, 0, 1}, hits, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->sceneObject().name(), "Far");
}

TEST_F(RaycastTest, ADynamicBodyTheGameMovesIsMetWhereItWasMovedTo) {
    Ground();
    Rigidbody* box = FallingBox("Box", {0, 0.5f, 0});
    Seconds(3);  // come to rest on the ground
    // Looks straight down from 5 above the place. Where the box is gone the ray meets the ground,
    // whose hit has no body, so the comparison fails as it should.
    const auto meets = [&](const Vec3& at) {
        RaycastHit hit;
        return world().Raycast(at + Vec3(0, 5, 0), {0, -1, 0}, hit, 10) && hit.rigidbody == box;
    };
    ASSERT_TRUE(meets({0, 0, 0}));
    // Moved by the game after the frame's steps and before its first ray, which brings it there.
    Steps(1);
    box->transform().SetPosition({20, 0.5f, 0});
    EXPECT_TRUE(meets({20, 0, 0}));
    EXPECT_FALSE(meets({0, 0, 0}));
}

// Still solids go into a tree of their own after a few steps, rebuilt for rays whenever it changes.
TEST_F(RaycastTest, ARowOfStillBoxesIsMetWholeOnceAtRestAndAsItChanges) {
    // Kept in the order in which the ray should meet the boxes, nearest first. Comparing whole
    // name lists catches a box that is missing, met twice or out of place.
    std::vector<BoxCollider*> row;
    for (int i = 0; i < 24; ++i) {
        row.push_back(Box("Box" + std::to_string(i), {0, 0, 3.0f * static_cast<float>(i + 1)}, Vec3(1)));
    }
    const auto names = [&] {
        std::vector<std::string> met;
        for (const RaycastHit& hit : ByDistance(world().RaycastAll({0, 0, 0}, {0, 0, 1}, 100))) {
            met.push_back(hit.collider->sceneObject().name());
        }
        return met;
    };
    const auto rowNames = [&] {
        std::vector<std::string> expected;
        for (const BoxCollider* box : row) {
            expected.push_back(box->sceneObject().name());
        }
        return expected;
    };
    for (int frame = 0; frame < 4; ++frame) {  // before, while and after they come to rest
        EXPECT_EQ(names(), rowNames()) << "frame " << frame;
        Steps(1);
    }
    DestroyImmediate(&row[5]->sceneObject());
    // The destroyed box must leave the row before rowNames runs again, since that reads every
    // pointer in it.
    row.erase(row.begin() + 5);
    row.push_back(Box("Late", {0, 0, 90}, Vec3(1)));
    row[10]->transform().SetPosition({0, 0, 95});
    // The box moved to z = 95 now lies behind the late one at 90, so the rotation carries entry 10
    // to the end and shifts the later ones forward by one.
    std::rotate(row.begin() + 10, row.begin() + 11, row.end());
    for (int frame = 0; frame < 4; ++frame) {
        // The first pass casts before any step has followed the changes, the later ones after one,
        // two and three steps.
        EXPECT_EQ(names(), rowNames()) << "frame " << frame << " after the change";
        Steps(1);
    }
}

}  // namespace
}  // namespace platform
