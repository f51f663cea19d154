/*
 * Builds physics components from a JSON template and checks that the settings read back match,
 * then checks the outlines the physics world offers for debugging. The template test parses a
 * tree, turns it into objects with BuildTemplate, hands them to the running scene and reads every
 * component back before it simulates a second. The outline tests place shapes through the fixture
 * and compare the lines from DebugShapes with corners, radii and anchors worked out by hand.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/joint.h"
#include "platform/scene/template.h"

namespace platform {
namespace {

using testing_physics::PhysicsTest;

class PhysicsTemplateTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // The names given here are the "type" strings in the JSON below, so each of the six has to
        // be registered before the template is built.
        ComponentRegistry& registry = ComponentRegistry::Get();
        registry.Add<Rigidbody>("Rigidbody");
        registry.Add<BoxCollider>("BoxCollider");
        registry.Add<SphereCollider>("SphereCollider");
        registry.Add<CapsuleCollider>("CapsuleCollider");
        registry.Add<HingeJoint>("HingeJoint");
        registry.Add<ConeTwistJoint>("ConeTwistJoint");
    }
};

TEST_F(PhysicsTemplateTest, TemplatesPlaceBodiesCollidersAndJointsWithTheirSettings) {
    const Json tree = Json::parse(R"({
        "name": "Frame",
        "components": [
            {"type": "Rigidbody", "isKinematic": true},
            {"type": "CapsuleCollider", "radius": 0.1, "height": 2.5, "direction": 1, "center": [0, 1, -0.2]},
            {"type": "SphereCollider", "radius": 0.3, "isTrigger": true}
        ],
        "children": [{
            "name": "Door",
            "components": [
                {"type": "Rigidbody", "mass": 4, "isKinematic": false, "useGravity": false, "drag": 0.1,
                 "angularDrag": 0.2, "continuousCollision": true},
                {"type": "BoxCollider", "size": [0.1, 2, 1], "center": [0, 1, 0.5], "layer": 3},
                {"type": "HingeJoint", "connectedBody": ".", "anchor": [0, 0, 0], "axis": [0, 1, 0],
                 "useLimits": true, "minAngle": -90, "maxAngle": 5, "enableCollision": true}
            ],
            "children": [{
                "name": "Latch",
                "position": [0, 1, 1],
                "components": [
                    {"type": "Rigidbody", "mass": 0.2},
                    {"type": "SphereCollider", "radius": 0.05},
                    {"type": "ConeTwistJoint", "connectedBody": "Door", "swingAxis": [0, 0, 1], "twistLimit": 5,
                     "swingLimit1": 10, "swingLimit2": 15}
                ]
            }]
        }]
    })");
    ReadContext context("door");
    std::unique_ptr<SceneObject> built = BuildTemplate(tree, context);
    // On failure the first collected error becomes the message; the empty check keeps front() from
    // being called on an empty list.
    ASSERT_TRUE(built) << (context.errors().empty() ? "" : context.errors().front());
    // The scene takes the object over here and the unique_ptr is left null, so the rest of the
    // test works through raw pointers.
    SceneObject* frame = runtime.scene().Adopt(std::move(built));
    SceneObject* door = frame->Find("Door");

    EXPECT_TRUE(frame->GetComponent<Rigidbody>()->isKinematic());
    const auto* post = frame->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(post->radius(), 0.1f);
    EXPECT_FLOAT_EQ(post->height(), 2.5f);
    EXPECT_EQ(post->direction(), 1);
    EXPECT_EQ(post->center(), Vec3(0, 1, -0.2f));
    EXPECT_TRUE(frame->GetComponent<SphereCollider>()->isTrigger());
    const auto* body = door->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass(), 4);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_FLOAT_EQ(body->drag(), 0.1f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.2f);
    EXPECT_TRUE(body->continuousCollision());
    // The frame's JSON does not mention continuousCollision, so this checks that it is off by
    // default.
    EXPECT_FALSE(frame->GetComponent<Rigidbody>()->continuousCollision());
    const auto* panel = door->GetComponent<BoxCollider>();
    EXPECT_EQ(panel->size(), Vec3(0.1f, 2, 1));
    EXPECT_EQ(panel->layer(), 3);
    const auto* hinge = door->GetComponent<HingeJoint>();
    // The door's "." gives the frame and the latch's "Door" gives the door, so both paths start at
    // the template's root and not at the object that holds the joint.
    EXPECT_EQ(hinge->connectedBody(), frame->GetComponent<Rigidbody>());
    EXPECT_EQ(hinge->axis(), Vec3(0, 1, 0));
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_EQ(hinge->minAngle(), -90);
    EXPECT_EQ(hinge->maxAngle(), 5);
    EXPECT_TRUE(hinge->enableCollision());
    const auto* cone = door->Find("Latch")->GetComponent<ConeTwistJoint>();
    EXPECT_EQ(cone->connectedBody(), body);
    EXPECT_EQ(cone->swingAxis(), Vec3(0, 0, 1));
    EXPECT_EQ(cone->twistLimit(), 5);
    EXPECT_EQ(cone->swingLimit1(), 10);
    EXPECT_EQ(cone->swingLimit2(), 15);

    // Without gravity the door and its latch stay as placed; only layer 3 sees the panel.
    Seconds(1);
    // Neither the frame nor the door has a position in the template, so the door belongs at the
    // origin.
    EXPECT_LT(glm::length(door->transform().position()), 1e-3f);
    EXPECT_LT(glm::length(door->Find("Latch")->transform().position() - Vec3(0, 1, 1)), 1e-3f);
    // The ray runs along z at height 1. On its way it also meets the frame's capsule around z =
    // -0.2 and the latch's sphere at z = 1, so a single hit shows that the mask, bit 3 alone,
    // filters them out.
    const auto panelHits = world().RaycastAll({0, 1, -5}, {0, 0, 1}, 10, 1u << 3);
    ASSERT_EQ(panelHits.size(), 1u);
    EXPECT_EQ(panelHits[0].collider, panel);
}

TEST_F(PhysicsTest, TheDebugViewOutlinesEveryCollider) {
    // Centred on (1, 2, 3) with sides of 2, the box spans 0 to 2, 1 to 3 and 2 to 4, which are the
    // corner values looped over below.
    Box("Box", {1, 2, 3}, {2, 2, 2});
    const DebugGeometry outline = world().DebugShapes();
    ASSERT_EQ(outline.lines.size(), 12u);
    for (float x : {0.0f, 2.0f}) {
        for (float y : {1.0f, 3.0f}) {
            for (float z : {2.0f, 4.0f}) {
                const Vec3 corner(x, y, z);
                const auto touches =
                    std::count_if(outline.lines.begin(), outline.lines.end(), [&](const auto& l) {
                        return glm::length(l.from - corner) < 1e-4f || glm::length(l.to - corner) < 1e-4f;
                    });
                // Three edges meet at each corner. Eight corners with three touches make 24, which
                // uses up both ends of all 12 lines, so no line can end elsewhere.
                EXPECT_EQ(touches, 3) << x << " " << y << " " << z;
            }
        }
    }
    auto* ball = Object("Ball", {0, 0, 10})->AddComponent<SphereCollider>();
    ball->SetRadius(0.5f);
    const DebugGeometry more = world().DebugShapes();
    EXPECT_GT(more.lines.size(), 12u);
    // This relies on the box's twelve lines still coming first; everything after them has to start
    // on the ball's surface.
    for (size_t i = 12; i < more.lines.size(); ++i) {
        EXPECT_NEAR(glm::length(more.lines[i].from - Vec3(0, 0, 10)), 0.5f, 0.02f);
    }
}

TEST_F(PhysicsTest, TheDebugViewOutlinesJointsAtTheirAnchors) {
    for (const bool cone : {true, false}) {
        SCOPED_TRACE(cone ? "cone" : "hinge");
        // The two joints stand 5 units apart, so the lines of the cone joint, still present in the
        // second pass, are not counted at the hinge's anchor.
        const Vec3 anchor(cone ? 0 : 5, 3, 0);
        Rigidbody* body = FallingBox(cone ? "Cone" : "Hinge", anchor + Vec3(0, -0.5f, 0));
        const size_t before = world().DebugShapes().lines.size();
        // The cast gives both branches of the conditional one type, Joint*.
        Joint* joint = cone ? static_cast<Joint*>(body->sceneObject().AddComponent<ConeTwistJoint>())
                            : body->sceneObject().AddComponent<HingeJoint>();
        // The body was placed half a unit below the anchor, so this local offset leads back to it:
        // 2.5 + 0.5 = 3.
        joint->SetAnchor({0, 0.5f, 0});
        const DebugGeometry outline = world().DebugShapes();
        const auto atAnchor = std::count_if(outline.lines.begin(), outline.lines.end(), [&](const auto& l) {
            return glm::length(l.from - anchor) < 1e-3f;
        });
        EXPECT_GT(outline.lines.size(), before);
        // Two frames with three axes each give at least 2 x 3 = 6 lines that start at the anchor.
        EXPECT_GE(atAnchor, 6) << "both frames' axes";
    }
}

}  // namespace
}  // namespace platform
