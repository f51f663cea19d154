// The shipped stages' scenery against the people who walk among it: whatever is drawn at a person's
// height on the ground they walk lies inside a collider (the navigation mesh is built from the
// static colliders, so a drawn thing without one would be walked through).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kResources = RESOURCES_DIR;
constexpr double kGroundHalf = 50;  // the walkable ground's half size
constexpr double kAnkle = 0.15;     // what people step over or on
constexpr double kHead = 2.0;       // what they walk under
constexpr double kTolerance = 0.1;  // a door or a window laid on a wall

struct Box {
    double min[3], max[3];
    bool Holds(const double p[3]) const {
        for (int k = 0; k < 3; ++k) {
            if (p[k] < min[k] - kTolerance || p[k] > max[k] + kTolerance) {
                return false;
            }
        }
        return true;
    }
};

json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

std::vector<double> Vec(const json& object, const char* key, double fallback) {
    return object.contains(key) ? object[key].get<std::vector<double>>() : std::vector<double>(3, fallback);
}

// An object's placement: the scenery turns only about y.
struct Placement {
    std::vector<double> position, scale;
    double yaw;
    void ToWorld(const double local[3], double out[3]) const {
        const double x = local[0] * scale[0], y = local[1] * scale[1], z = local[2] * scale[2];
        const double c = std::cos(yaw), s = std::sin(yaw);
        out[0] = position[0] + x * c + z * s;
        out[1] = position[1] + y;
        out[2] = position[2] - x * s + z * c;
    }
};

const json* ComponentOf(const json& object, const char* type) {
    if (!object.contains("components")) {
        return nullptr;
    }
    for (const json& c : object.at("components")) {
        if (c.value("type", "") == type) {
            return &c;
        }
    }
    return nullptr;
}

struct Stage {
    std::vector<Box> colliders;
    std::vector<std::pair<const json*, Placement>> renderers;  // static ones
};

void Collect(const json& object, Stage& stage) {
    const Placement placement{Vec(object, "position", 0), Vec(object, "scale", 1),
                              Vec(object, "rotation", 0)[1] * std::numbers::pi / 180};
    const json* renderer = ComponentOf(object, "MeshRenderer");
    const json* collider = ComponentOf(object, "BoxCollider");
    if (renderer != nullptr || collider != nullptr) {
        EXPECT_EQ(Vec(object, "rotation", 0)[0], 0) << object.value("name", "") << " is tipped";
    }
    if (collider != nullptr) {
        const std::vector<double> centre = Vec(*collider, "center", 0), size = Vec(*collider, "size", 1);
        Box box{{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
        for (int corner = 0; corner < 8; ++corner) {
            double local[3], world[3];
            for (int k = 0; k < 3; ++k) {
                local[k] = centre[k] + ((corner >> k) & 1 ? 0.5 : -0.5) * size[k];
            }
            placement.ToWorld(local, world);
            for (int k = 0; k < 3; ++k) {
                box.min[k] = std::min(box.min[k], world[k]);
                box.max[k] = std::max(box.max[k], world[k]);
            }
        }
        stage.colliders.push_back(box);
    }
    if (renderer != nullptr && renderer->value("isStatic", false)) {
        stage.renderers.emplace_back(renderer, placement);
    }
    // Groups hold the scenery; objects of their own that have children (people, the sniper's post)
    // move with the game, and their static scenery, if any, lies off the ground.
    const bool group =
        !object.contains("position") && !object.contains("rotation") && !object.contains("scale");
    if (group && object.contains("children")) {
        for (const json& child : object.at("children")) {
            Collect(child, stage);
        }
    }
}

TEST(StageScenery, WhatIsDrawnAtAPersonsHeightOnTheGroundIsInsideACollider) {
    int stages = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(kResources / "Prefabs/Stage")) {
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().filename().string());
            ++stages;
            Stage stage;
            const json stageTemplate = Read(file.path());
            Collect(stageTemplate, stage);
            ASSERT_GT(stage.colliders.size(), 40u);
            for (const auto& [renderer, placement] : stage.renderers) {
                const std::string mesh = renderer->value("mesh", "");
                SCOPED_TRACE(mesh);
                if (!fs::exists(kResources / (mesh + ".json"))) {
                    ADD_FAILURE() << "a stage draws a mesh it does not ship";
                    continue;
                }
                int outside = 0;
                const json meshFile = Read(kResources / (mesh + ".json"));
                for (const json& piece : meshFile.at("pieces")) {
                    for (const json& v : piece["vertices"]) {
                        const double local[3] = {v[0], v[1], v[2]};
                        double p[3];
                        placement.ToWorld(local, p);
                        const bool reached = std::abs(p[0]) < kGroundHalf && std::abs(p[2]) < kGroundHalf &&
                                             p[1] > kAnkle && p[1] < kHead;
                        if (reached && std::none_of(stage.colliders.begin(), stage.colliders.end(),
                                                    [&](const Box& b) { return b.Holds(p); })) {
                            ++outside;
                        }
                    }
                }
                EXPECT_EQ(outside, 0) << "vertices at a person's height outside every collider";
            }
        }
    }
    EXPECT_EQ(stages, 10);
}

constexpr double kLaidOver = 0.1;  // how far in front of a surface a detail would be laid over it

// A face of a building mesh, in metres: the plane's axis and offset, and the rectangle in it.
struct FacePatch {
    int axis;       // 0 (x), 1 (y) or 2 (z): the plane's normal axis
    int facing;     // +1 or -1 along it
    double offset;  // where the plane lies along the axis
    double lo[2], hi[2];
    size_t piece;  // its place in the mesh: earlier pieces are drawn first
};

// What lies on a building's face (windows, sills, boards, roller doors and their slats) stands just
// proud of what it covers and comes earlier in the mesh, so that it is drawn first and the depth test
// rejects the covered pixels rather than their being shaded and then drawn over; nothing overlaps
// in one plane, where the two would fight over the pixels.
TEST(StageScenery, WhatLiesOnABuildingsFacesIsDrawnBeforeWhatItCovers) {
    int buildings = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(kResources / "Prefabs/Stage")) {
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
            const json stageTemplate = Read(file.path());
            for (const json& group : stageTemplate.at("children")) {
                if (group.value("name", "") != "Buildings") {
                    continue;
                }
                for (const json& building : group.at("children")) {
                    SCOPED_TRACE(file.path().filename().string() + ": " + building.value("name", ""));
                    ++buildings;
                    const std::vector<double> size = Vec(building, "scale", 1);
                    const json* renderer = ComponentOf(building, "MeshRenderer");
                    ASSERT_NE(renderer, nullptr);
                    const json mesh = Read(kResources / (renderer->value("mesh", "") + ".json"));
                    std::vector<FacePatch> patches;
                    for (size_t pieceIndex = 0; pieceIndex < mesh.at("pieces").size(); ++pieceIndex) {
                        const json& piece = mesh.at("pieces")[pieceIndex];
                        const json& v = piece.at("vertices");
                        const json& tris = piece.at("triangles");
                        // Quads are written as two triangles sharing their first corner.
                        for (size_t t = 0; t + 1 < tris.size(); t += 2) {
                            double p[4][3];
                            const int corners[4] = {tris[t][0], tris[t][1], tris[t][2], tris[t + 1][2]};
                            for (int c = 0; c < 4; ++c) {
                                for (int k = 0; k < 3; ++k) {
                                    p[c][k] = v[corners[c]][k].get<double>() * size[k];
                                }
                            }
                            int axis = -1;
                            for (int k = 0; k < 3; ++k) {
                                if (std::abs(p[0][k] - p[1][k]) < 1e-3 &&
                                    std::abs(p[0][k] - p[2][k]) < 1e-3 &&
                                    std::abs(p[0][k] - p[3][k]) < 1e-3) {
                                    axis = k;
                                }
                            }
                            if (axis < 0) {
                                continue;  // not a flat rectangle along the axes (awnings, round things)
                            }
                            const double e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
                            const double e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
                            const double normal = e1[(axis + 1) % 3] * e2[(axis + 2) % 3] -
                                                  e1[(axis + 2) % 3] * e2[(axis + 1) % 3];
                            FacePatch patch{axis,       normal > 0 ? 1 : -1, p[0][axis],
                                            {1e9, 1e9}, {-1e9, -1e9},        pieceIndex};
                            for (const auto& corner : p) {
                                for (int k = 0; k < 2; ++k) {
                                    const double value = corner[(axis + 1 + k) % 3];
                                    patch.lo[k] = std::min(patch.lo[k], value);
                                    patch.hi[k] = std::max(patch.hi[k], value);
                                }
                            }
                            patches.push_back(patch);
                        }
                    }
                    int coplanar = 0;
                    int coveredFirst = 0;
                    for (size_t i = 0; i < patches.size(); ++i) {
                        for (size_t j = i + 1; j < patches.size(); ++j) {
                            const FacePatch& a = patches[i];
                            const FacePatch& b = patches[j];
                            const double ahead = (b.offset - a.offset) * a.facing;  // of b before a
                            if (a.axis != b.axis || a.facing != b.facing || std::abs(ahead) > kLaidOver) {
                                continue;
                            }
                            const double overlapU = std::min(a.hi[0], b.hi[0]) - std::max(a.lo[0], b.lo[0]);
                            const double overlapV = std::min(a.hi[1], b.hi[1]) - std::max(a.lo[1], b.lo[1]);
                            if (overlapU < 0.025 || overlapV < 0.025) {
                                continue;
                            }
                            if (std::abs(ahead) < 0.005) {
                                ++coplanar;
                            } else if ((ahead > 0 ? b.piece : a.piece) > (ahead > 0 ? a.piece : b.piece)) {
                                ++coveredFirst;
                            }
                        }
                    }
                    EXPECT_EQ(coplanar, 0) << "rectangles overlapping in one plane";
                    EXPECT_EQ(coveredFirst, 0) << "rectangles drawn before what is laid over them";
                }
            }
        }
    }
    EXPECT_GT(buildings, 100);
}

}  // namespace
