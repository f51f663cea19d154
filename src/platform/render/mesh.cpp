#include "platform/render/mesh.h"

#include <unordered_map>

#include "platform/log/log.h"
#include "platform/scene/template.h"

namespace platform::render {
namespace {

struct PieceRecord {
    std::string shape;
    Vec3 position{0};
    Quat rotation{kIdentity};
    Vec3 scale{1};
    Color color;
    int bodyPart = -1;

    static void Fields(FieldTable<PieceRecord>& t) {
        t.Add("shape", &PieceRecord::shape)
            .Add("position", &PieceRecord::position)
            .Add("rotation", &PieceRecord::rotation)
            .Add("scale", &PieceRecord::scale)
            .Add("color", &PieceRecord::color)
            .Add("bodyPart", &PieceRecord::bodyPart);
    }
};

struct MeshRecord {
    std::vector<PieceRecord> pieces;

    static void Fields(FieldTable<MeshRecord>& t) { t.Add("pieces", &MeshRecord::pieces); }
};

constexpr int kBodyParts = 11;

std::shared_ptr<const Mesh> ReadComposite(const std::string& name, std::string& error) {
    std::shared_ptr<const Json> json = resources::LoadJson(name, error);
    if (!json) {
        error = "mesh '" + name + "': " + error;
        return nullptr;
    }
    ReadContext context(resources::FileOf(name).string());
    MeshRecord record;
    ReadValue(*json, record, context, "");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    for (size_t i = 0; i < record.pieces.size(); ++i) {
        const PieceRecord& piece = record.pieces[i];
        const std::string at = "/pieces/" + std::to_string(i);
        const std::optional<Shape> shape = ShapeNamed(piece.shape);
        if (!shape) {
            context.Fail(at + "/shape", "unknown shape '" + piece.shape + "'");
            continue;
        }
        if (piece.bodyPart < -1 || piece.bodyPart >= kBodyParts) {
            context.Fail(at + "/bodyPart", "expected -1 or a body part from 0 to 10");
            continue;
        }
        mesh->pieces.push_back(
            {*shape, ComposeTrs(piece.position, piece.rotation, piece.scale), piece.color, piece.bodyPart});
    }
    if (context.failed()) {
        error = context.errors().front();
        return nullptr;
    }
    return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> LoadMesh(const std::string& name, std::string& error) {
    if (std::optional<Shape> shape = ShapeNamed(name)) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->pieces.push_back({*shape, Mat4{1}, Color{}, -1});
        return mesh;
    }
    // Composite meshes are cached by file, so a new resources folder reads them afresh.
    static std::unordered_map<std::string, std::shared_ptr<const Mesh>> cache;
    const std::string file = resources::FileOf(name).string();
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<const Mesh> mesh = ReadComposite(name, error);
    if (mesh) {
        cache[file] = mesh;
    }
    return mesh;
}

}  // namespace platform::render

namespace platform::render {

const Mesh* MeshSlot::Resolve(const std::string& name, const std::string& ownerName) {
    if (!resolved_ || name != name_) {
        name_ = name;
        resolved_ = true;
        mesh_.reset();
        if (!name.empty()) {
            std::string error;
            mesh_ = LoadMesh(name, error);
            if (!mesh_) {
                log::Error("The renderer on '{}' has no mesh: {}", ownerName, error);
            }
        }
    }
    return mesh_.get();
}

}  // namespace platform::render
