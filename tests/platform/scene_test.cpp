/*
 * Checks the scene tree: world and local poses, reparenting, activation, lookups, and the order in
 * which components get their hooks. Recorders write each hook into the shared call log, which
 * SetUp empties, and the tests compare that log with the expected sequence. Hooks for frames come
 * only from runtime.Frame, while creation and immediate destruction report at once.
 */
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/recorder.h"

namespace platform {
namespace {

using testing_support::AddRecorder;
using testing_support::Calls;
using testing_support::Recorder;

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { Calls().clear(); }
    Runtime runtime;
    // Initialised from the runtime, so it must stay declared after it.
    Scene& scene = runtime.scene();
};

TEST_F(SceneTest, WorldPoseUnderARotatedScaledParent) {
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", parent);
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale(Vec3(2));
    child->transform().SetLocalPosition({0, 0, 1});
    child->transform().SetLocalEulerAngles({0, 90, 0});

    // One unit forward of a parent turned right and scaled by 2 is two units to the right.
    ExpectNear(child->transform().position(), {12, 0, 0});
    // The two yaws add up: 90 from the parent and 90 from the child.
    ExpectNear(child->transform().eulerAngles(), {0, 180, 0}, 1e-3f);
    ExpectNear(child->transform().lossyScale(), Vec3(2));

    // Relative to the parent this is (0, 4, 0). The yaw leaves y alone and the scale of 2 halves
    // it, giving a local (0, 2, 0).
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {0, 2, 0});
    child->transform().SetRotation(kIdentity);
    ExpectNear(child->transform().forward(), axis::Forward);
}

TEST_F(SceneTest, ReparentingKeepsOrResetsTheWorldPose) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    SceneObject* item = scene.CreateObject("item", a);
    a->transform().SetLocalPosition({5, 0, 0});
    b->transform().SetLocalPosition({0, 0, 3});
    b->transform().SetLocalEulerAngles({0, 90, 0});
    b->transform().SetLocalScale(Vec3(0.5f));
    item->transform().SetLocalPosition({1, 1, 1});

    // Keeps the world pose: (5, 0, 0) + (1, 1, 1) = (6, 1, 1). The local scale has to become 2 to
    // make up for b's 0.5.
    item->SetParent(b, true);
    EXPECT_EQ(item->parent(), b);
    EXPECT_EQ(a->childCount(), 0);
    ExpectNear(item->transform().position(), {6, 1, 1});
    ExpectNear(item->transform().rotation() * axis::Forward, axis::Forward);
    ExpectNear(item->transform().lossyScale(), Vec3(1));

    // Works out to (4, 2, 12): the offset from b is (6, 1, -2), which turned back by 90 degrees is
    // (2, 1, 6), then divided by 0.5. Under a, with no turn or scale, those same values give the
    // world position (9, 2, 12).
    const Vec3 localUnderB = item->transform().localPosition();
    item->SetParent(a, false);
    ExpectNear(item->transform().localPosition(), localUnderB);  // local values kept as they were
    ExpectNear(item->transform().position(), localUnderB + Vec3(5, 0, 0));
    item->SetParent(nullptr, true);
    EXPECT_EQ(scene.Find("item"), item);

    // A cycle is refused.
    item->SetParent(a);
    // Item is already under a, so this call changes nothing and a stays a root.
    a->SetParent(item);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(item->parent(), a);
}

TEST_F(SceneTest, LookAtAndUp) {
    SceneObject* o = scene.CreateObject("o");
    o->transform().SetPosition({0, 0, 0});
    // Looking equally far down and forward is a pitch of 45, so positive x angles look down.
    o->transform().LookAt({0, -10, 10});
    ExpectNear(o->transform().eulerAngles(), {45, 0, 0}, 1e-3f);
    // The arc starts from the world's up, not from the tilted one: turning (0, 1, 0) into (1, 0,
    // 0) goes round the forward axis. The 45 degree pitch is therefore lost and forward is (0, 0,
    // 1) again.
    o->transform().SetUp({1, 0, 0});
    ExpectNear(o->transform().up(), {1, 0, 0});
    ExpectNear(o->transform().forward(), axis::Forward);  // the shortest arc leaves forward alone
}

TEST_F(SceneTest, ActivationAndLookups) {
    SceneObject* root = scene.CreateObject("root");
    SceneObject* mid = scene.CreateObject("mid", root);
    SceneObject* leaf = scene.CreateObject("leaf", mid);
    Recorder* r = AddRecorder(*root, "root");
    AddRecorder(*leaf, "leaf");

    // The search begins at the object itself, so leaf finds its own recorder; mid has none and
    // gets the root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leaf->GetComponent<Recorder>());
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(mid->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("root/mid/leaf"), leaf);
    EXPECT_EQ(leaf->PathFrom(root), "mid/leaf");

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    // Both recorders are under the inactive root, and the search skips inactive objects.
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_NE(scene.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(SceneTest, CreationWaitsForActivation) {
    SceneObject* o = scene.CreateObject("o");
    o->SetActive(false);
    AddRecorder(*o, "r");
    // A component added to an inactive object gets its creation hook only at the first activation.
    EXPECT_TRUE(Calls().empty());
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Calls(), std::vector<std::string>{"r.created"});  // once only
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject* o = scene.CreateObject("o");
    SceneObject* child = scene.CreateObject("child", o);
    AddRecorder(*o, "o");
    AddRecorder(*child, "child");
    Ref<SceneObject> ref(child);
    // Uses up the creation and start hooks, so the log of the next frame holds only frame and
    // destruction entries.
    runtime.Frame(0.016f);
    Calls().clear();

    struct Killer : Component {
        SceneObject* target = nullptr;
        void OnFrame() override {
            Destroy(target);
            EXPECT_NE(target->GetComponent<Recorder>(), nullptr);  // still there this frame
        }
    };
    // The target is set before the next frame, as OnFrame uses it without a null check.
    scene.CreateObject("killer")->AddComponent<Killer>()->target = o;
    runtime.Frame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.Find("o"), nullptr);
    // Hooks still ran this frame, then both went away.
    const std::vector<std::string> expected{"o.frame",    "child.frame", "o.late",
                                            "child.late", "o.destroyed", "child.destroyed"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(SceneTest, DestroyImmediateAndComponentDestroy) {
    SceneObject* o = scene.CreateObject("o");
    Recorder* a = AddRecorder(*o, "a");
    AddRecorder(*o, "b");
    Ref<Component> refA(a);
    // Takes away one component only; the object and its other recorder stay.
    scene.DestroyImmediate(a);
    EXPECT_FALSE(refA);
    EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);

    Ref<SceneObject> refO(o);
    scene.DestroyImmediate(o);
    EXPECT_FALSE(refO);
    EXPECT_EQ(scene.rootCount(), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.created", "b.created", "a.destroyed", "b.destroyed"}));
    runtime.Frame(0.016f);  // no hook reaches the destroyed components
    EXPECT_EQ(Calls().size(), 4u);
}

TEST_F(SceneTest, ComponentThatDestroysItsOwnObjectWhileCreated) {
    struct SelfDestruct : Component {
        // Runs inside AddComponent, which then has no component left to return and gives null.
        // Callers whose components may do this must check the result.
        void OnCreated() override { DestroyImmediate(&sceneObject()); }
    };
    SceneObject* o = scene.CreateObject("o");
    Ref<SceneObject> ref(o);
    EXPECT_EQ(o->AddComponent<SelfDestruct>(), nullptr);
    EXPECT_FALSE(ref);
    runtime.Frame(0.016f);
}

TEST_F(SceneTest, ShutdownSendsQuitThenDestroys) {
    AddRecorder(*scene.CreateObject("o"), "o");
    runtime.Frame(0.016f);
    runtime.SetPaused(true);
    // Repeating the same state sends no second hook, so the log has one pause.
    runtime.SetPaused(true);
    runtime.SetPaused(false);
    // The quit hook comes before destruction, while the component still exists.
    runtime.Shutdown();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"o.created", "o.started", "o.frame", "o.late", "o.paused",
                                                 "o.resumed", "o.quit", "o.destroyed"}));
}

}  // namespace
}  // namespace platform
