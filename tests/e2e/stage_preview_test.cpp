// The preview scenes Prefabs/Preview/Stage_<nn> instance a stage inside another template; the game
// instances the stage template itself. Both must build the same stage: every drawn object at the
// same place, scale and turn, with the same mesh and material.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/template.h"

namespace longshot::testing_support {
namespace {

// What is compared of one drawn object. The world matrix covers place, scale and turn at once.
struct Drawn {
    std::string path, mesh, texture;
    platform::Mat4 world;
};

// Every object with a MeshRenderer under `object`, by its path of names below the stage's root.
void CollectDrawn(const platform::SceneObject& object, const std::string& path, std::vector<Drawn>& out) {
    if (auto* renderer = object.GetComponent<platform::render::MeshRenderer>()) {
        out.push_back({path, renderer->mesh, renderer->material.texture, object.transform().localToWorld()});
    }
    // Children are visited whether or not their parent is drawn, parents before children and in
    // child order, so two equal trees give lists that match index by index.
    for (int i = 0; i < object.childCount(); ++i) {
        const platform::SceneObject& child = *object.child(i);
        CollectDrawn(child, path + "/" + child.name(), out);
    }
}

// Starts with an empty path, leaving out the root's own name: it may differ between the two ways
// of building without counting as a difference.
std::vector<Drawn> DrawnOfStage(const platform::SceneObject& stageRoot) {
    std::vector<Drawn> drawn;
    CollectDrawn(stageRoot, "", drawn);
    return drawn;
}

// Template errors are recorded as test failures but do not stop the test; the caller checks the
// returned tree for null.
std::unique_ptr<platform::SceneObject> Build(const std::string& resource) {
    platform::ReadContext context(platform::resources::FileOf(resource).string());
    std::unique_ptr<platform::SceneObject> tree = platform::BuildTemplate(resource, context);
    for (const std::string& e : context.errors()) {
        ADD_FAILURE() << resource << ": " << e;
    }
    return tree;
}

TEST(StagePreview, EachPreviewDrawsItsStageAsTheGameInstancesIt) {
    Harness game;
    ASSERT_TRUE(game.booted());
    const std::filesystem::path folder = platform::resources::Root() / "Prefabs/Preview";
    int previews = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().stem().string();
        // A match at position 0 means the name starts with the prefix; other files in the folder
        // are passed over.
        if (name.rfind("Stage_", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(name);
        ++previews;
        const nlohmann::json preview = nlohmann::json::parse(std::ifstream(entry.path()));
        // The preview itself names the stage it shows, so the direct build uses the very template
        // that the preview instances.
        const std::string stagePath = preview.at("children").at(0).at("template").get<std::string>();
        std::unique_ptr<platform::SceneObject> viaPreview = Build("Prefabs/Preview/" + name);
        std::unique_ptr<platform::SceneObject> direct = Build(stagePath);
        ASSERT_TRUE(viaPreview && direct);
        // The single child is taken as the stage's root below, so a second one would go
        // uncompared.
        ASSERT_EQ(viaPreview->childCount(), 1);
        const std::vector<Drawn> expected = DrawnOfStage(*direct);
        // World matrices include the preview root's own transform, so a shifted or scaled root
        // shows up as a difference in every object.
        const std::vector<Drawn> got = DrawnOfStage(*viaPreview->child(0));
        // Two nearly empty lists would agree without proving anything.
        ASSERT_GT(expected.size(), 40u);
        // Must stop the test here, since the loop below indexes both lists by one counter.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(expected[i].path);
            EXPECT_EQ(got[i].path, expected[i].path);
            EXPECT_EQ(got[i].mesh, expected[i].mesh);
            EXPECT_EQ(got[i].texture, expected[i].texture);
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    // The matrix is indexed by column first: column 3 holds the position, the
                    // others turn and scale.
                    EXPECT_NEAR(got[i].world[c][r], expected[i].world[c][r], 1e-5f)
                        << "column " << c << " row " << r;
                }
            }
        }
    }
    // Also fails when the loop matched no preview at all.
    EXPECT_EQ(previews, 10);
}

}  // namespace
}  // namespace longshot::testing_support
