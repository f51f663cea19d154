/*
 * Checks the lookups that give characters their materials, meshes, ragdoll bodies and carried
 * items. Each test puts the component on an object in its own runtime, fills the component's lists
 * by hand and then queries it. The ragdoll test also runs frames, because its switch between held
 * and falling bodies shows only once physics has stepped. Where a lookup misses, a log capture
 * counts the errors reported.
 */
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/template.h"
#include "stage/ItemManager.h"
#include "stage/NPCManager.h"
#include "stage/RagdollController.h"

namespace longshot {
namespace {

class AppearanceTest : public ::testing::Test {
  protected:
    // Items are made from prefab paths, so the resource root has to be set before a test body asks
    // for one.
    void SetUp() override { platform::resources::SetRoot(TEST_FIXTURES); }

    // A ragdoll of 11 boxes, one per body part, laid side by side above the ground.
    RagdollController* MakeRagdoll(const std::string& name) {
        platform::SceneObject* root = runtime.scene().CreateObject(name);
        auto* ragdoll = root->AddComponent<RagdollController>();
        for (int part = 0; part < kBodyPartCount; ++part) {
            platform::SceneObject* object = runtime.scene().CreateObject("part", root);
            // All parts start at y = 2, the height the kinematic check later expects to find
            // unchanged.
            object->transform().SetPosition({part * 0.5f, 2, 0});
            object->AddComponent<platform::BoxCollider>();
            ragdoll->ragdollRigidbodys.emplace_back(object->AddComponent<platform::Rigidbody>());
        }
        return ragdoll;
    }

    platform::Runtime runtime;
};

TEST_F(AppearanceTest, MaterialsAreGroupedByKindInThrees) {
    auto* manager = runtime.scene().CreateObject("NPCManager")->AddComponent<NPCManager>();
    for (int i = 0; i < kNPCTypeCount * 3; ++i) {
        platform::render::Material material;
        // The red channel carries the index, so a returned material shows which slot it came from.
        // Police with variant 2 gives 0.23, slot 23 = 7 * 3 + 2.
        material.color = {i / 100.0f, 0, 0, 1};
        manager->npcBaseMaterials.push_back(material);
    }
    manager->npcMeshs = {"Meshes/People/Mesh_00", "Meshes/People/Mesh_01"};
    EXPECT_FLOAT_EQ(manager->GetNpcMaterial(NPCType::Police, 2).color.r, 0.23f);
    EXPECT_FLOAT_EQ(manager->GetNpcMaterial(NPCType::BeachBabe, 0).color.r, 0.0f);
    EXPECT_EQ(manager->GetNpcMesh(1), "Meshes/People/Mesh_01");

    // Numbers the authored lists do not reach are reported and answered with something usable.
    platform::log::Capture capture;
    EXPECT_EQ(manager->GetNpcMaterial(NPCType::Waitress, 3), platform::render::Material{});
    // Only two meshes are listed, so 13 is past the end and yields an empty path; with the
    // material miss above, that accounts for the two errors.
    EXPECT_EQ(manager->GetNpcMesh(13), "");
    EXPECT_EQ(capture.Count(platform::log::Level::Error), 2);
}

TEST_F(AppearanceTest, ARagdollKnowsItsOwnBodiesAndSwitchesThemAllAtOnce) {
    RagdollController* mine = MakeRagdoll("mine");
    RagdollController* theirs = MakeRagdoll("theirs");
    EXPECT_EQ(mine->GetRagdollBodyPart(mine->GetRagdollRigidbody(BodyPart::RightLowerLeg)),
              BodyPart::RightLowerLeg);
    // A body of another ragdoll also answers Hip, so that result alone does not prove the body
    // belongs to this one.
    EXPECT_EQ(mine->GetRagdollBodyPart(theirs->GetRagdollRigidbody(BodyPart::Head)), BodyPart::Hip);

    mine->SetRagdollKinetic(true);
    runtime.Frame(0.1f);
    for (const auto& body : mine->ragdollRigidbodys) {
        EXPECT_TRUE(body->isKinematic());
        EXPECT_FLOAT_EQ(body->transform().position().y, 2.0f);  // held where the animation puts it
    }
    mine->SetRagdollKinetic(false);
    runtime.Frame(0.1f);
    // A loose bound: free fall at 9.8 for 0.1 seconds would reach about -0.98.
    EXPECT_LT(mine->GetRagdollRigidbody(BodyPart::Head)->velocity().y, -0.5f);  // falling
    // The velocities are read with no frame in between, as another step would let gravity add
    // speed again.
    mine->InitVelocity();
    for (const auto& body : mine->ragdollRigidbodys) {
        EXPECT_EQ(body->velocity(), platform::Vec3(0));
        EXPECT_EQ(body->angularVelocity(), platform::Vec3(0));
    }
}

TEST_F(AppearanceTest, ItemsAreCopiedFromTheFirstEntryThatCanSitOnThePart) {
    auto* manager = runtime.scene().CreateObject("ItemManager")->AddComponent<ItemManager>();
    const platform::ResourcePath cup{"Prefabs/Item/Cup"};
    const platform::ResourcePath mug{"Prefabs/Item/Mug"};
    // Three entries share one type, and the last two both fit the forearm with different prefabs,
    // so getting the Mug shows that list order decides. Each place holds a part, a local position
    // and angles in degrees.
    manager->itemDatas = {
        {ItemType::Hotdog, cup, {{BodyPart::Spine, {0, 0.3f, -0.1f}, {0, 90, 0}}}},
        {ItemType::Hotdog, mug, {{BodyPart::RightForeArm, {0, -0.3f, 0}, {0, 0, 0}}}},
        {ItemType::Hotdog, cup, {{BodyPart::RightForeArm, {1, 1, 1}, {0, 0, 0}}}},
    };
    platform::SceneObject* hand = runtime.scene().CreateObject("hand");
    platform::SceneObject* back = runtime.scene().CreateObject("back");

    platform::SceneObject* onBack =
        manager->GenerateItem(ItemType::Hotdog, BodyPart::Spine, &back->transform());
    ASSERT_NE(onBack, nullptr);
    EXPECT_EQ(onBack->name(), "Cup");
    EXPECT_EQ(onBack->parent(), back);
    EXPECT_EQ(onBack->transform().localPosition(), platform::Vec3(0, 0.3f, -0.1f));
    EXPECT_NEAR(platform::ToEuler(onBack->transform().localRotation()).y, 90.0f, 1e-3f);
    EXPECT_EQ(onBack->transform().localScale(), platform::Vec3(2));  // the template's own scale stays

    // The first entry has no place on the hand: it is passed over (once reported) for the next one.
    platform::log::Capture capture;
    platform::SceneObject* inHand =
        manager->GenerateItem(ItemType::Hotdog, BodyPart::RightForeArm, &hand->transform());
    ASSERT_NE(inHand, nullptr);
    EXPECT_EQ(inHand->name(), "Mug");
    EXPECT_EQ(hand->childCount(), 1);
    // Passes over the same unfit entry again, yet the error count stays at one while a second Mug
    // is added to the hand.
    manager->GenerateItem(ItemType::Hotdog, BodyPart::RightForeArm, &hand->transform());
    EXPECT_EQ(capture.Count(platform::log::Level::Error), 1);

    // A type that no entry has, or a part that no entry of the type has, makes nothing.
    EXPECT_EQ(manager->GenerateItem(ItemType::BusinessBag, BodyPart::Spine, &hand->transform()), nullptr);
    EXPECT_EQ(manager->GenerateItem(ItemType::Hotdog, BodyPart::Head, &hand->transform()), nullptr);
    // The two Mugs; the calls that returned null attached nothing.
    EXPECT_EQ(hand->childCount(), 2);
}

}  // namespace
}  // namespace longshot
