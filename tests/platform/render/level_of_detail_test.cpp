// Skinned meshes drawn at the level of detail their size on screen calls for, and meshes naming
// their coarse versions.
#include "platform/render/level_of_detail.h"

#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/render/frame_scene.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/template.h"
#include "platform/storage/temp_folder.h"

namespace platform::render {
namespace {

// Meshes/Near: two unit boxes, one above the other (a box 1 x 2 x 1, whose diagonal is 2.45), drawn
// as one box of the same size, Meshes/Far, below 20 pixels.
class LevelOfDetailTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resources::SetRoot(folder.path());
        testing_support::WriteFile(folder / "Meshes/Near.json", R"({
            "coarse": {"mesh": "Meshes/Far", "belowPixels": 20},
            "pieces": [{"shape": "Box"}, {"shape": "Box", "position": [0, 1, 0]}]})");
        testing_support::WriteFile(
            folder / "Meshes/Far.json",
            R"({"pieces": [{"shape": "Box", "position": [0, 0.5, 0], "scale": [1, 2, 1]}]})");
        eye = runtime.scene().CreateObject("Eye")->AddComponent<Camera>();
    }

    // A person at `z` in front of the camera.
    SkinnedMeshRenderer* AddPerson(float z) {
        SceneObject* person = runtime.scene().CreateObject("Person");
        person->transform().SetPosition({0, 0, z});
        auto* renderer = person->AddComponent<SkinnedMeshRenderer>();
        renderer->sharedMesh = "Meshes/Near";
        return renderer;
    }

    // How many boxes the next frame draws, the shadow casters agreeing.
    size_t DrawnBoxes() {
        const MeshBatch& batch = collector.Collect(100, 100).moving;
        const size_t boxes = batch.parts.at(0).vertices.size() / ShapeData(Shape::Box).vertices.size();
        EXPECT_EQ(batch.parts[0].casterIndexCount, boxes * ShapeData(Shape::Box).indices.size());
        return boxes;
    }

    testing_support::TempFolder folder;
    Runtime runtime;
    SceneCollector collector;
    Camera* eye = nullptr;
};

// The camera looks along +z with a 60 degree view on 100 x 100 pixels: 86.6 pixels for one unit at
// a depth of one.
TEST_F(LevelOfDetailTest, TheCoarseVersionDrawsWhileTheMeshLooksSmallOnEveryCamera) {
    struct Case {
        const char* what;
        float z;
        float fieldOfView;
        float viewportHeight;
        size_t boxes;
    };
    const Case cases[] = {
        {"far: 10.6 pixels", 20, 60, 1, 1},
        {"near: 23.6 pixels", 9, 60, 1, 2},
        {"far through a narrow view: 34.7 pixels", 20, 20, 1, 2},
        {"near on a small viewport: 4.2 pixels", 5, 60, 0.1f, 1},
        {"behind the camera", -20, 60, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eye->fieldOfView = c.fieldOfView;
        eye->rect = {0, 0, 1, c.viewportHeight};
        SkinnedMeshRenderer* person = AddPerson(c.z);
        EXPECT_EQ(DrawnBoxes(), c.boxes);  // from the first frame it is drawn
        EXPECT_EQ(collector.Collect(100, 100).coarseRenderers, c.boxes == 1 ? 1 : 0);
        runtime.scene().DestroyImmediate(&person->sceneObject());
    }
}

TEST_F(LevelOfDetailTest, ASecondCameraThatSeesTheMeshLargeBringsTheDetailBack) {
    AddPerson(20);
    EXPECT_EQ(DrawnBoxes(), 1u);
    SceneObject* scope = runtime.scene().CreateObject("Scope");
    scope->transform().SetPosition({0, 0, 12});
    scope->AddComponent<Camera>()->rect = {0.5f, 0.5f, 0.5f, 0.5f};  // 50 pixels high, 8 away: 13.3 pixels
    EXPECT_EQ(DrawnBoxes(), 1u);
    scope->transform().SetPosition({0, 0, 17});  // 3 away: 35.4 pixels
    EXPECT_EQ(DrawnBoxes(), 2u);
}

TEST_F(LevelOfDetailTest, EachLevelIsLeftForAFinerOneOnlyATenthPastItsThreshold) {
    Mesh finest;
    Mesh middle;
    const auto coarsest = std::make_shared<Mesh>();
    middle.coarse = coarsest;
    middle.coarseBelowPixels = 50;
    finest.coarse = std::make_shared<Mesh>(middle);
    finest.coarseBelowPixels = 100;
    const std::pair<float, int> steps[] = {{200, 0}, {80, 1}, {105, 1}, {110, 0}, {30, 2},
                                           {54, 2},  {55, 1}, {99, 1},  {10, 2},  {120, 0}};
    DetailState state;
    for (const auto& [size, level] : steps) {
        SCOPED_TRACE(size);
        const Mesh& chosen = ChooseDetail(finest, size, state);
        EXPECT_EQ(state.level, level);
        const Mesh* expected[] = {&finest, finest.coarse.get(), finest.coarse->coarse.get()};
        EXPECT_EQ(&chosen, expected[level]);
    }
}

TEST_F(LevelOfDetailTest, ABadCoarseVersionIsReportedWithTheFileAndPlace) {
    struct Case {
        const char* mesh;
        const char* coarse;
        bool loads;  // in full, without the coarse version
        const char* logged;
    };
    const Case cases[] = {
        {"Meshes/Lost", R"("mesh": "Meshes/Missing", "belowPixels": 20)", true,
         "Lost.json at /coarse/mesh: mesh 'Meshes/Missing': no such resource; the mesh draws in full at "
         "every size"},
        {"Meshes/Self", R"("mesh": "Meshes/Self", "belowPixels": 20)", true,
         "Self.json at /coarse/mesh: mesh 'Meshes/Self' is already being read: it cannot be one of its own"},
        {"Meshes/Zero", R"("mesh": "Meshes/Far", "belowPixels": 0)", false,
         "Zero.json at /coarse/belowPixels: expected a size in pixels above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        testing_support::WriteFile(
            folder / (std::string(c.mesh) + ".json"),
            std::string(R"({"coarse": {)") + c.coarse + R"(}, "pieces": [{"shape": "Box"}]})");
        log::Capture capture;
        std::string error;
        const std::shared_ptr<const Mesh> mesh = LoadMesh(c.mesh, error);
        ASSERT_EQ(mesh != nullptr, c.loads) << error;
        if (mesh) {
            EXPECT_FALSE(mesh->coarse);
            EXPECT_TRUE(capture.Contains(c.logged));
            EXPECT_EQ(capture.Count(log::Level::Error), 1);
        } else {
            EXPECT_NE(error.find(c.logged), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace platform::render
