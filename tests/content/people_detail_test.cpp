// The shipped body meshes' levels of detail: every body the crowd wears names a coarse version, which
// names a distant one, each drawn below a smaller size on screen and with fewer triangles than the
// one before, and the chain ends there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kResources = RESOURCES_DIR;
constexpr int kBoxTriangles = 12;  // the renderer's own unit box
constexpr int kLevels = 3;         // in full, coarse and distant

json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

int Triangles(const json& mesh, const std::string& name) {
    int count = 0;
    for (const json& piece : mesh.at("pieces")) {
        const std::string shape = piece.at("shape");
        if (shape == "Triangles") {
            count += static_cast<int>(piece.at("triangles").size());
        } else {
            EXPECT_EQ(shape, "Box") << name << ": a shape this test cannot count";
            count += kBoxTriangles;
        }
    }
    return count;
}

TEST(PeopleDetail, EveryBodyNamesCoarserVersionsThatExistAreSmallerAndEnd) {
    const json manager = Read(kResources / "Prefabs/NPC/NPCManager.json");
    const json& bodies = manager.at("components").at(0).at("npcMeshs");
    ASSERT_FALSE(bodies.empty());
    for (const json& body : bodies) {
        std::string name = body;
        std::set<std::string> seen;
        int levels = 0;
        int triangles = 0;
        double belowPixels = 0;
        while (true) {
            const fs::path file = kResources / (name + ".json");
            ASSERT_TRUE(fs::exists(file)) << name << " is named but missing";
            ASSERT_TRUE(seen.insert(name).second) << body << ": " << name << " is its own coarse version";
            const json mesh = Read(file);
            const int own = Triangles(mesh, name);
            if (levels > 0) {
                EXPECT_LT(own, triangles) << name << " has no fewer triangles than the level before";
            }
            triangles = own;
            ++levels;
            if (!mesh.contains("coarse")) {
                break;
            }
            const double below = mesh.at("coarse").at("belowPixels");
            EXPECT_GT(below, 0) << name;
            if (levels > 1) {
                EXPECT_LT(below, belowPixels) << name << " switches at no smaller size than the level before";
            }
            belowPixels = below;
            name = mesh.at("coarse").at("mesh");
        }
        EXPECT_EQ(levels, kLevels) << body;
    }
}

}  // namespace
