/*
 * Turns a mesh name into a shared, read-only Mesh, either one piece of a built-in shape or the
 * pieces of a JSON file. LoadMesh tries the shape names, then the files already read, and
 * otherwise has ReadComposite parse, check and build the file's pieces. ReadComposite calls
 * LoadMesh again for a coarse version, so the two recurse down the chain, and the set of files
 * being read stops a chain that leads back to itself. MeshSlot keeps one renderer's answer until
 * its name changes.
 */
#include "platform/render/mesh.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/frame/process_wide.h"
#include "platform/log/log.h"
#include "platform/scene/template.h"

namespace platform::render {
namespace {

// The process's composite meshes, parsed once per file.
struct MeshFiles : ProcessWide<MeshFiles> {
    // Holds only files read successfully; one that failed is read again by the next LoadMesh that
    // names it.
    std::unordered_map<std::string, std::shared_ptr<const Mesh>> byFile;
    std::unordered_set<std::string> loading;  // files being read, whose coarse versions are on the way
};

struct PieceRecord {
    std::string shape;
    Vec3 position{0};
    Quat rotation{kIdentity};
    Vec3 scale{1};
    Color color;
    int bodyPart = -1;
    int swatch = -1;
    bool castShadows = true;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    // Signed lists of any length, so that a negative index or a triangle of two corners can be
    // reported instead of being wrapped or cut to fit.
    std::vector<std::vector<int64_t>> triangles;

    static void Fields(FieldTable<PieceRecord>& t) {
        t.Add("shape", &PieceRecord::shape)
            .Add("position", &PieceRecord::position)
            .Add("rotation", &PieceRecord::rotation)
            .Add("scale", &PieceRecord::scale)
            .Add("color", &PieceRecord::color)
            .Add("bodyPart", &PieceRecord::bodyPart)
            .Add("swatch", &PieceRecord::swatch)
            .Add("castShadows", &PieceRecord::castShadows)
            .Add("vertices", &PieceRecord::vertices)
            .Add("uvs", &PieceRecord::uvs)
            .Add("triangles", &PieceRecord::triangles);
    }
};

struct CoarseRecord {
    std::string mesh;
    float belowPixels = 0;

    static void Fields(FieldTable<CoarseRecord>& t) {
        t.Add("mesh", &CoarseRecord::mesh).Add("belowPixels", &CoarseRecord::belowPixels);
    }
};

struct MeshRecord {
    std::vector<PieceRecord> pieces;
    CoarseRecord coarse;

    static void Fields(FieldTable<MeshRecord>& t) {
        t.Add("pieces", &MeshRecord::pieces).Add("coarse", &MeshRecord::coarse);
    }
};

constexpr int kBodyParts = 11;
constexpr const char* kOwnTriangles = "Triangles";

// The geometry of a "Triangles" piece, or none with the problems reported at `at`.
std::shared_ptr<const MeshData> ReadTriangles(const PieceRecord& piece, ReadContext& context,
                                              const std::string& at) {
    if (piece.vertices.empty() || piece.triangles.empty()) {
        context.Fail(at, "a Triangles piece needs \"vertices\" and \"triangles\"");
        return nullptr;
    }
    const int64_t count = static_cast<int64_t>(piece.vertices.size());
    std::vector<uint32_t> indices;
    indices.reserve(piece.triangles.size() * 3);
    bool valid = true;
    for (size_t t = 0; t < piece.triangles.size(); ++t) {
        const std::string where = at + "/triangles/" + std::to_string(t);
        const std::vector<int64_t>& triangle = piece.triangles[t];
        if (triangle.size() != 3) {
            context.Fail(where, "expected three vertex indices");
            valid = false;
            continue;
        }
        for (size_t k = 0; k < 3; ++k) {
            if (triangle[k] < 0 || triangle[k] >= count) {
                context.Fail(where + "/" + std::to_string(k), "vertex " + std::to_string(triangle[k]) +
                                                                  " is not one of the piece's " +
                                                                  std::to_string(count) + " vertices");
                valid = false;
            }
            // A bad index is pushed too, but by then `valid` is false and the list is thrown away.
            // SmoothMesh looks positions up by these indices without a check, so none out of range
            // may leave this function.
            indices.push_back(static_cast<uint32_t>(triangle[k]));
        }
    }
    if (!piece.uvs.empty() && piece.uvs.size() != piece.vertices.size()) {
        context.Fail(at + "/uvs", "expected one uv for each of the piece's " + std::to_string(count) +
                                      " vertices, not " + std::to_string(piece.uvs.size()));
        valid = false;
    }
    if (!valid) {
        return nullptr;
    }
    auto mesh = std::make_shared<MeshData>(SmoothMesh(piece.vertices, std::move(indices)));
    for (size_t v = 0; v < piece.uvs.size(); ++v) {
        mesh->vertices[v].uv = piece.uvs[v];
    }
    return mesh;
}

// Reads one file into a mesh, or returns none with the first problem found in `error`. A problem
// does not stop the loop over the pieces, but a single one rejects the whole mesh.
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
        if (piece.bodyPart < -1 || piece.bodyPart >= kBodyParts) {
            context.Fail(at + "/bodyPart", "expected -1 or a body part from 0 to 10");
            continue;
        }
        if (piece.swatch < -1) {
            context.Fail(at + "/swatch", "expected -1 or a swatch number from 0");
            continue;
        }
        MeshPiece made;
        made.local = ComposeTrs(piece.position, piece.rotation, piece.scale);
        made.color = piece.color;
        made.bodyPart = piece.bodyPart;
        made.swatch = piece.swatch;
        made.castsShadows = piece.castShadows;
        if (piece.shape == kOwnTriangles) {
            made.triangles = ReadTriangles(piece, context, at);
        } else if (const std::optional<Shape> shape = ShapeNamed(piece.shape)) {
            made.shape = *shape;
            if (!piece.vertices.empty() || !piece.uvs.empty() || !piece.triangles.empty()) {
                context.Fail(at, "only a Triangles piece has \"vertices\", \"uvs\" and \"triangles\"");
            }
        } else {
            context.Fail(at + "/shape", "unknown shape '" + piece.shape + "'");
        }
        // A piece whose shape or triangles failed still lands here, as a plain Box, but the check
        // of `context.failed()` below then drops the whole mesh.
        mesh->pieces.push_back(std::move(made));
    }
    // With a threshold of 0 the coarse version would never draw, as no screen size is below 0.
    // Written as a negated comparison, the test also refuses NaN.
    if (!record.coarse.mesh.empty() && !(record.coarse.belowPixels > 0)) {
        context.Fail("/coarse/belowPixels", "expected a size in pixels above 0");
    }
    if (context.failed()) {
        error = context.errors().front();
        return nullptr;
    }
    // Loaded last, once the file's own content has passed, and with an error string of its own: if
    // it fails, this mesh still succeeds with `coarse` null, which is where ChooseDetail stops.
    if (!record.coarse.mesh.empty()) {
        std::string coarseError;
        mesh->coarse = LoadMesh(record.coarse.mesh, coarseError);
        if (mesh->coarse) {
            mesh->coarseBelowPixels = record.coarse.belowPixels;
        } else {
            log::Error("{} at /coarse/mesh: {}; the mesh draws in full at every size", context.file(),
                       coarseError);
        }
    }
    return mesh;
}

}  // namespace

// A shape name gives a new one-piece Mesh on each call and bypasses the cache; the triangles are
// shared all the same, since the piece only names its shape and ShapeData holds them.
std::shared_ptr<const Mesh> LoadMesh(const std::string& name, std::string& error) {
    if (std::optional<Shape> shape = ShapeNamed(name)) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        MeshPiece piece;
        piece.shape = *shape;
        mesh->pieces.push_back(std::move(piece));
        return mesh;
    }
    // Composite meshes are cached by file, so a new resources folder reads them afresh.
    auto& cache = MeshFiles::Get().byFile;
    const std::string file = resources::FileOf(name).string();
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second;
    }
    // A mesh is read once, even when one of its coarse versions names it again.
    auto& loading = MeshFiles::Get().loading;
    // If A names B as its coarse version and B names A, the inner LoadMesh of A fails here; B is
    // then cached without a coarse version, and A with B as its own.
    if (!loading.insert(file).second) {
        error = "mesh '" + name + "' is already being read: it cannot be one of its own coarse versions";
        return nullptr;
    }
    std::shared_ptr<const Mesh> mesh = ReadComposite(name, error);
    // Taken out after a failure as well, or a later attempt at the file would be mistaken for a
    // chain that loops.
    loading.erase(file);
    if (mesh) {
        cache[file] = mesh;
    }
    return mesh;
}

}  // namespace platform::render

namespace platform::render {

// A failed lookup is remembered like a successful one, so asking every frame costs a string
// comparison, not another read and log line. Use the returned pointer only until Resolve is called
// with another name, which releases the slot's hold on the mesh.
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
