/*
 * Builds the vertices, normals and triangles that mesh pieces draw with. The Make functions
 * compute the shapes around the origin and leave the winding to AddTriangle, which settles it from
 * the normals, so they may list corners in either direction. SmoothMesh goes the other way for
 * geometry handed to it and derives the normals from the winding. Both routes end in NoteFlatness,
 * and ShapeData keeps the finished shapes.
 */
#include "platform/render/mesh_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How finely round shapes are divided: segments around, and latitude rings of a sphere (a capsule's
// two caps together make one sphere).
constexpr int kAround = 8;
// Must be even, so that ring kRings / 2 lies on the equator, where MakeRoundedBody parts the two
// halves of a capsule.
constexpr int kRings = 6;

// Adds a triangle wound so that its face normal agrees with its vertices' normals.
void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vertex& va = mesh.vertices[a];
    const Vertex& vb = mesh.vertices[b];
    const Vertex& vc = mesh.vertices[c];
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // A negative dot product means the face points inwards, against its normals; swapping two
    // corners turns it over.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) {
        std::swap(b, c);
    }
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

uint32_t AddVertex(MeshData& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.vertices.push_back({position, normal, uv});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// A flat quad from four corners in order around it.
void AddQuad(MeshData& mesh, const std::array<Vec3, 4>& corners, Vec3 normal) {
    const std::array<Vec2, 4> uv = {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i) {
        AddVertex(mesh, corners[static_cast<size_t>(i)], normal, uv[static_cast<size_t>(i)]);
    }
    AddTriangle(mesh, first, first + 1, first + 2);
    AddTriangle(mesh, first, first + 2, first + 3);
}

// A cube from -0.5 to 0.5 on each axis. Each face has four vertices of its own, 24 in all, so that
// normals do not blend across the edges.
MeshData MakeBox() {
    MeshData mesh;
    for (int axisIndex = 0; axisIndex < 3; ++axisIndex) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n{0};
            n[axisIndex] = side;
            // Rotating the components of n gives two axes at right angles to it: for n = (1, 0,
            // 0), u is (0, 0, 0.5) and v is (0, 0.5, 0), so the corners lie at x = 0.5.
            const Vec3 u = Vec3{n.y, n.z, n.x} * 0.5f;  // two axes across the face
            const Vec3 v = Vec3{n.z, n.x, n.y} * 0.5f;
            const Vec3 c = n * 0.5f;
            AddQuad(mesh, {c - u - v, c + u - v, c + u + v, c - u + v}, n);
        }
    }
    return mesh;
}

MeshData MakePlane() {
    MeshData mesh;
    AddQuad(mesh, {Vec3{-5, 0, -5}, Vec3{5, 0, -5}, Vec3{5, 0, 5}, Vec3{-5, 0, 5}}, axis::Up);
    return mesh;
}

// Rings of a sphere of radius 0.5 from the bottom pole to the top; with `stretch` the upper half is
// lifted and the lower half lowered by it (a capsule).
MeshData MakeRoundedBody(float stretch) {
    MeshData mesh;
    const int rings = kRings + (stretch > 0 ? 1 : 0);  // a capsule repeats the equator ring
    for (int r = 0; r <= rings; ++r) {
        int latitudeStep = r;
        float lift = -stretch;
        // A capsule has 8 rows of vertices: rows 3 and 4 both take latitude step 3, the equator,
        // one lowered and one lifted by `stretch`, and the band between them is the straight wall.
        // With a stretch of 0.5 the body reaches from y = -1 to 1.
        if (stretch > 0 && r > kRings / 2) {
            latitudeStep = r - 1;
            lift = stretch;
        }
        const float latitude = -kPi / 2 + kPi * static_cast<float>(latitudeStep) / static_cast<float>(kRings);
        // The column at s = kAround repeats the place of the first with u = 1 instead of 0, so
        // that the texture does not run backwards across the last segment.
        for (int s = 0; s <= kAround; ++s) {
            const float longitude = 2 * kPi * static_cast<float>(s) / static_cast<float>(kAround);
            const Vec3 n{std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                         std::cos(latitude) * std::sin(longitude)};
            AddVertex(mesh, n * 0.5f + Vec3{0, lift, 0}, n,
                      {static_cast<float>(s) / static_cast<float>(kAround),
                       1 - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const uint32_t around = static_cast<uint32_t>(kAround);
    const uint32_t row = around + 1;
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < around; ++s) {
            const uint32_t a = r * row + s;
            const uint32_t b = a + row;
            // A pole's row has all its vertices at one point. In the lowest band a and a + 1
            // coincide, in the topmost b and b + 1, so each of these bands leaves out the triangle
            // that would have no area.
            if (r > 0) {
                AddTriangle(mesh, a, a + 1, b + 1);
            }
            if (r + 1 < static_cast<uint32_t>(rings)) {
                AddTriangle(mesh, a, b + 1, b);
            }
        }
    }
    return mesh;
}

MeshData MakeCylinder() {
    MeshData mesh;
    for (int s = 0; s <= kAround; ++s) {
        const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(kAround);
        const Vec3 n{std::cos(angle), 0, std::sin(angle)};
        const float u = static_cast<float>(s) / static_cast<float>(kAround);
        AddVertex(mesh, n * 0.5f + Vec3{0, -1, 0}, n, {u, 1});
        AddVertex(mesh, n * 0.5f + Vec3{0, 1, 0}, n, {u, 0});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(kAround); ++s) {
        const uint32_t a = 2 * s;
        AddTriangle(mesh, a, a + 1, a + 3);
        AddTriangle(mesh, a, a + 3, a + 2);
    }
    // The caps get vertices of their own, with normals straight up or down, which keeps the rim a
    // hard edge. Each is a fan whose last triangle ends at centre + 9, the repeated first rim
    // vertex.
    for (float y : {-1.0f, 1.0f}) {
        const Vec3 n{0, y, 0};
        const uint32_t centre = AddVertex(mesh, n, n, {0.5f, 0.5f});
        for (int s = 0; s <= kAround; ++s) {
            const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(kAround);
            const Vec2 c{std::cos(angle), std::sin(angle)};
            AddVertex(mesh, {c.x * 0.5f, y, c.y * 0.5f}, n, c * 0.5f + 0.5f);
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(kAround); ++s) {
            AddTriangle(mesh, centre, centre + 1 + s, centre + 2 + s);
        }
    }
    return mesh;
}

// Marks the mesh flat-shaded if each triangle's normals agree to well within what its light could show.
MeshData NoteFlatness(MeshData mesh) {
    const auto agree = [](const Vec3& a, const Vec3& b) {
        const Vec3 d = glm::abs(a - b);
        return std::max({d.x, d.y, d.z}) < 1e-3f;
    };
    mesh.flatShaded = true;
    // One disagreeing triangle settles it for the whole mesh: a cylinder's caps are flat but its
    // wall is not, so it is not flat-shaded. A mesh without triangles counts as flat.
    for (size_t i = 0; i + 2 < mesh.indices.size() && mesh.flatShaded; i += 3) {
        const Vec3& n = mesh.vertices[mesh.indices[i]].normal;
        mesh.flatShaded = agree(n, mesh.vertices[mesh.indices[i + 1]].normal) &&
                          agree(n, mesh.vertices[mesh.indices[i + 2]].normal);
    }
    return mesh;
}

}  // namespace

// The match is exact, capitals included, and relies on NameOf having a case for each value from 0
// to kShapeCount - 1.
std::optional<Shape> ShapeNamed(std::string_view name) {
    for (int i = 0; i < kShapeCount; ++i) {
        if (name == NameOf(static_cast<Shape>(i))) {
            return static_cast<Shape>(i);
        }
    }
    return std::nullopt;
}

const char* NameOf(Shape shape) {
    switch (shape) {
        case Shape::Box:
            return "Box";
        case Shape::Capsule:
            return "Capsule";
        case Shape::Cylinder:
            return "Cylinder";
        case Shape::Sphere:
            return "Sphere";
        case Shape::Plane:
            return "Plane";
    }
    return "?";
}

// The indices are used unchecked, so the caller must keep them below the number of positions, as
// ReadTriangles does for pieces read from a file.
MeshData SmoothMesh(std::vector<Vec3> positions, std::vector<uint32_t> indices) {
    std::vector<Vec3> sums(positions.size(), Vec3{0});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3& a = positions[indices[i]];
        // The cross product's length is twice the triangle's area: larger faces weigh more.
        const Vec3 face = glm::cross(positions[indices[i + 1]] - a, positions[indices[i + 2]] - a);
        for (size_t k = 0; k < 3; ++k) {
            sums[indices[i + k]] += face;
        }
    }
    MeshData mesh;
    mesh.vertices.reserve(positions.size());
    for (size_t v = 0; v < positions.size(); ++v) {
        const float length = glm::length(sums[v]);
        // A vertex in no triangle, or one whose faces cancel out, has no direction to normalise
        // and takes axis::Up instead of a division by zero.
        mesh.vertices.push_back({positions[v], length > 1e-12f ? sums[v] / length : axis::Up, Vec2{0}});
    }
    mesh.indices = std::move(indices);
    return NoteFlatness(std::move(mesh));
}

const MeshData& ShapeData(Shape shape) {
    // Built on the first call and kept until the process ends, so the references handed out stay
    // valid. The entries must stand in the order of Shape's values, which index the array.
    static const std::array<MeshData, kShapeCount> shapes = {
        NoteFlatness(MakeBox()), NoteFlatness(MakeRoundedBody(0.5f)), NoteFlatness(MakeCylinder()),
        NoteFlatness(MakeRoundedBody(0)), NoteFlatness(MakePlane())};
    return shapes[static_cast<size_t>(shape)];
}

}  // namespace platform::render
