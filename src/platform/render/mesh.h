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
//                   "scale": [0.3, 0.4, 0.3], "color": [1, 0.8, 0.7, 1], "bodyPart": 2 } ] }
//
// Every key of a piece but "shape" may be left out. A piece's colour multiplies the material's. For a
// skinned mesh renderer a piece with a body part (0 to 10) follows that part's bone; pieces without
// one (-1) follow the renderer's own object.
namespace platform::render {

struct MeshPiece {
    Shape shape = Shape::Box;
    Mat4 local{1};  // relative to the renderer's object, or to the piece's bone
    Color color;
    int bodyPart = -1;
};

struct Mesh {
    std::string name;
    std::vector<MeshPiece> pieces;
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
