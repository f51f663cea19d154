#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh_data.h"
#include "platform/scene/fields.h"

// Meshes as renderers name them: one of the procedural shapes ("Box", "Capsule", "Cylinder",
// "Sphere", "Plane"), or the resource path of a composite mesh, a JSON list of shaped pieces:
//
//   { "pieces": [ { "shape": "Capsule", "position": [0, 1, 0], "rotation": [0, 0, 90],
//                   "scale": [0.3, 0.4, 0.3], "color": [1, 0.8, 0.7, 1], "bodyPart": 2, "swatch": 0 },
//                 { "shape": "Triangles", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
//                   "triangles": [[0, 1, 2]], "bodyPart": 1 } ] }
//
// Every key of a piece but "shape" may be left out. A piece's colour multiplies the material's, and
// so does the swatch it names (-1 for none) of the material's palette. For a skinned mesh renderer a
// piece with a body part (0 to 10) follows that part's bone; pieces without one (-1) follow the
// renderer's own object. A piece with "castShadows": false stays out of the shadow map even when its
// renderer casts (a stripe or a badge lying on a body adds nothing to the body's shadow).
//
// A "Triangles" piece carries its own geometry: vertices (in the piece's frame, before its
// position, rotation and scale) and triangles of three vertex indices, front faces wound clockwise
// seen from outside as the shapes are (cross(b - a, c - a) points out). Normals are smooth: each
// vertex takes the area-weighted mean of its triangles' normals, so a hard edge is made by giving
// each side vertices of its own.
//
// A mesh may name a coarser version of itself, with fewer triangles, to draw while it looks small:
//
//   { "coarse": { "mesh": "Meshes/People/Coarse/Mesh_00", "belowPixels": 100 }, "pieces": [ ... ] }
//
// A skinned mesh renderer draws the coarse version while its mesh spans fewer than `belowPixels`
// pixels on every camera (level_of_detail.h says how the size is measured), for the picture and
// the shadows alike; the coarse version may name a coarser one of its own. A coarse version that
// cannot be loaded is logged with the file and place, and the mesh then draws in full at every size.
namespace platform::render {

struct MeshPiece {
    Shape shape = Shape::Box;
    Mat4 local{1};  // relative to the renderer's object, or to the piece's bone
    Color color;
    int bodyPart = -1;
    int swatch = -1;
    bool castsShadows = true;
    std::shared_ptr<const MeshData> triangles;  // a piece's own geometry, in place of its shape

    const MeshData& data() const { return triangles ? *triangles : ShapeData(shape); }
};

struct Mesh {
    std::string name;
    std::vector<MeshPiece> pieces;
    std::shared_ptr<const Mesh> coarse;  // none for most meshes
    float coarseBelowPixels = 0;
};

// The mesh of a name, read once and then shared; none with the reason in `error`.
std::shared_ptr<const Mesh> LoadMesh(const std::string& name, std::string& error);

}  // namespace platform::render

namespace platform::render {

// A renderer's mesh, looked up again whenever the name it is asked for changes; a name that does
// not resolve is logged once (with the object's name) and draws nothing.
class MeshSlot {
  public:
    const Mesh* Resolve(const std::string& name, const std::string& ownerName);

  private:
    std::string name_;
    bool resolved_ = false;
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace platform::render
