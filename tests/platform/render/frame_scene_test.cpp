#include "platform/render/frame_scene.h"

#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/template.h"

namespace platform::render {
namespace {

class FrameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override { resources::SetRoot(TEST_FIXTURES); }

    const InstanceGroup* GroupOf(const FrameScene& frame, Shape shape) {
        for (const InstanceGroup& g : frame.groups) {
            if (g.shape == shape) {
                return &g;
            }
        }
        return nullptr;
    }

    Runtime runtime;
    SceneCollector collector;
};

TEST_F(FrameSceneTest, SkinnedPiecesFollowTheirBonesAndTheRestFollowTheRenderer) {
    SceneObject* person = runtime.scene().CreateObject("Person");
    person->transform().SetPosition({5, 0, 0});
    SceneObject* hip = runtime.scene().CreateObject("Hip", person);
    hip->transform().SetLocalPosition({0, 1, 0});
    SceneObject* head = runtime.scene().CreateObject("Head", hip);
    head->transform().SetLocalPosition({0, 0.7f, 0});
    auto* renderer = person->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = "Meshes/Figure";
    renderer->material.color = {0.5f, 1, 1, 1};
    renderer->bones = {hip, nullptr, head};

    const FrameScene& frame = collector.Collect(100, 100);
    ASSERT_EQ(frame.groups.size(), 3u);
    const Instance& hipPiece = GroupOf(frame, Shape::Box)->instances.at(0);
    EXPECT_NEAR(hipPiece.model[3].y, 1.1f, 1e-5f);
    EXPECT_NEAR(hipPiece.model[3].x, 5.0f, 1e-5f);
    const Instance& headPiece = GroupOf(frame, Shape::Sphere)->instances.at(0);
    EXPECT_NEAR(headPiece.model[3].y, 1.7f, 1e-5f);
    EXPECT_EQ(headPiece.color, Vec4(0.5f, 0.5f, 0.5f, 1));  // material colour times piece colour
    const Instance& rootPiece = GroupOf(frame, Shape::Cylinder)->instances.at(0);
    EXPECT_NEAR(rootPiece.model[3].y, 0.2f, 1e-5f);

    head->transform().SetLocalPosition({0.3f, 0.7f, 0});
    EXPECT_NEAR(GroupOf(collector.Collect(100, 100), Shape::Sphere)->instances.at(0).model[3].x, 5.3f, 1e-5f);
    renderer->sharedMesh = "Box";  // a shape name is a mesh of one piece at the renderer
    const FrameScene& single = collector.Collect(100, 100);
    ASSERT_EQ(single.groups.size(), 1u);
    EXPECT_NEAR(single.groups[0].instances.at(0).model[3].x, 5.0f, 1e-5f);
}

TEST_F(FrameSceneTest, StaticRenderersFormOneBatchRebuiltOnlyWhenOneChanges) {
    for (int i = 0; i < 3; ++i) {
        auto* r = runtime.scene().CreateObject("Wall")->AddComponent<MeshRenderer>();
        r->mesh = i == 2 ? "Meshes/Figure" : "Box";
        r->isStatic = true;
        r->castShadows = i != 0;
    }
    auto* moving = runtime.scene().CreateObject("Crate")->AddComponent<MeshRenderer>();
    moving->mesh = "Box";
    const FrameScene& frame = collector.Collect(100, 100);
    const StaticBatch& batch = collector.staticBatch();
    ASSERT_EQ(batch.parts.size(), 1u);
    const size_t boxIndices = ShapeData(Shape::Box).indices.size();
    const size_t figureIndices = ShapeData(Shape::Box).indices.size() +
                                 ShapeData(Shape::Sphere).indices.size() +
                                 ShapeData(Shape::Cylinder).indices.size();
    EXPECT_EQ(batch.parts[0].indices.size(), 2 * boxIndices + figureIndices);
    EXPECT_EQ(batch.parts[0].casterIndexCount, boxIndices + figureIndices);
    ASSERT_EQ(frame.groups.size(), 1u);
    EXPECT_EQ(frame.groups[0].instances.size(), 1u);

    const uint64_t version = batch.version;
    collector.Collect(100, 100);
    EXPECT_EQ(collector.staticBatch().version, version);
    moving->transform().SetPosition({1, 2, 3});
    collector.Collect(100, 100);
    EXPECT_EQ(collector.staticBatch().version, version);
    runtime.scene().Find("Wall")->transform().SetPosition({0, 0, 1});
    collector.Collect(100, 100);
    EXPECT_NE(collector.staticBatch().version, version);
}

TEST_F(FrameSceneTest, AMeshThatDoesNotResolveIsLoggedOnceAndDrawsNothing) {
    struct Case {
        const char* mesh;
        const char* logged;
    };
    for (const Case& c : {Case{"Meshes/Broken", "Broken.json at /pieces/1/shape: unknown shape 'Teapot'"},
                          Case{"Meshes/Missing", "mesh 'Meshes/Missing': no such resource"}}) {
        SCOPED_TRACE(c.mesh);
        log::Capture capture;
        auto* r = runtime.scene().CreateObject("Thing")->AddComponent<MeshRenderer>();
        r->mesh = c.mesh;
        EXPECT_TRUE(collector.Collect(100, 100).groups.empty());
        collector.Collect(100, 100);
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_EQ(capture.Count(log::Level::Error), 1);
        runtime.scene().DestroyImmediate(&r->sceneObject());
    }
}

TEST_F(FrameSceneTest, TheMainCameraIsTheTaggedOneElseTheFirstByDepth) {
    auto* a = runtime.scene().CreateObject("A")->AddComponent<Camera>();
    auto* b = runtime.scene().CreateObject("B")->AddComponent<Camera>();
    a->depth = 2;
    b->depth = 1;
    EXPECT_EQ(Camera::main(), b);
    a->sceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{b});
}

}  // namespace
}  // namespace platform::render
