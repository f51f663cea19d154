#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

// Triangle geometry in main memory, and the procedural shapes every mesh is built from.
namespace platform::render {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle; front faces wind clockwise seen from outside
    // Every triangle's three normals agree, so that one vertex's light serves the whole triangle.
    bool flatShaded = false;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// The procedural shapes, centred on the origin: a box of 1 x 1 x 1; a sphere of diameter 1; a capsule
// and a cylinder of height 2 and radius 0.5 along y; a plane of 10 x 10 in x and z facing up.
enum class Shape { Box, Capsule, Cylinder, Sphere, Plane };
inline constexpr int kShapeCount = 5;

// The shape named "Box", "Capsule", "Cylinder", "Sphere" or "Plane".
std::optional<Shape> ShapeNamed(std::string_view name);
const char* NameOf(Shape shape);

// The shapes as drawn; round ones are kept low in triangles, since the software rasteriser pays for
// each one.
const MeshData& ShapeData(Shape shape);

// A mesh of given triangles (three indices each into `positions`, checked by the caller, wound as
// above) with smooth normals: each vertex takes the area-weighted mean of the normals of the
// triangles that use it (straight up for a vertex of none but degenerate ones), flat-shaded if that
// leaves every triangle's normals agreeing.
MeshData SmoothMesh(std::vector<Vec3> positions, std::vector<uint32_t> indices);

}  // namespace platform::render
