#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

// Meshes merged into world-space triangles, one part per texture and layer, so that a whole set of renderers
// draws with a few calls per texture (the software rasteriser pays for each draw). The static
// geometry and the moving pieces are both drawn this way, with one vertex format and one set of
// programs.
namespace platform::render {

class Palette;

struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max()};

    bool empty() const { return min.x > max.x; }
    Vec3 Size() const { return empty() ? Vec3(0) : max - min; }
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Bounds& b) {
        if (!b.empty()) {
            Add(b.min);
            Add(b.max);
        }
    }
};

struct BatchVertex {
    Vec3 position{0};
    Vec3 normal{0};
    Vec2 uv{0};
    uint32_t color = 0xffffffff;  // RGBA, 8 bits each, red in the lowest byte
};

// A stretch of a part's index list.
struct IndexRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

// What one cluster of a batch (the pieces of one moving renderer, or the static renderers standing
// in one cell of the ground) holds of a part: the box its triangles fill, for a camera to leave out
// when it sees none of it, and its stretch of each of the part's four runs.
struct BatchCluster {
    Bounds bounds;
    std::array<IndexRange, 4> runs;
};

// The triangles of one texture on one layer, either from flat-shaded meshes (each triangle is lit
// alike all over, so the programs for them interpolate no light) or from the others, in four runs:
// triangles the sun does not reach that cast no shadow, casters the sun does not reach, sunlit
// casters, and sunlit triangles that cast no shadow. The casters are one run for the shadow map, and
// the sunlit triangles one run for the program that looks the shadow map up: a triangle whose three
// vertices all face away from the sun gets no sunlight to shadow, so it is drawn without the lookup,
// which costs the software rasteriser dearly on every pixel. Sunlit surfaces that cast nothing (the
// street's paving, land reaching to the horizon) come last, once what stands on them has hidden most
// of their pixels. Within each run the triangles go cluster by cluster, in the order the clusters
// were begun.
struct BatchPart {
    std::string texture;
    int layer = 0;  // of the renderers it holds
    bool flatShaded = false;
    std::vector<BatchVertex> vertices;
    std::vector<uint32_t> indices;
    size_t firstCasterIndex = 0;
    size_t casterIndexCount = 0;
    size_t firstSunlitIndex = 0;         // sunlit to the last index
    std::vector<BatchCluster> clusters;  // those with triangles in this part
};

struct MeshBatch {
    std::vector<BatchPart> parts;
    Bounds casterBounds;
    Bounds bounds;
    uint64_t version = 0;  // changes whenever the batch is rebuilt
};

// Refills a batch, keeping its memory: construct, add pieces, then Finish.
class BatchBuilder {
  public:
    // `toLight` points to the sun (the opposite of the way it shines), to tell sunlit triangles.
    BatchBuilder(MeshBatch& batch, const Vec3& toLight);

    // Starts the next cluster: the pieces added from now on are culled together.
    void BeginCluster() { ++cluster_; }
    // Adds a piece at `base * piece.local` to the part of its texture, layer and flatness, coloured
    // by the material times the piece, times the piece's swatch of the material's palette if both
    // name one; a caster if its renderer casts and the piece does. Widens `box`, if given, by where
    // it lands.
    void Add(const MeshPiece& piece, const Mat4& base, const Material& material, bool rendererCasts,
             int layer, Bounds* box = nullptr);
    // Puts each part's runs in order, drops parts left empty and gives the batch a new version.
    void Finish();

  private:
    // A part's triangles by run, in the order BatchPart gives, and its clusters so far: where each
    // one's triangles start in each run, and which cluster it is.
    struct Runs {
        std::array<std::vector<uint32_t>, 4> indices;
        std::vector<BatchCluster> clusters;  // first: offsets into `indices`
        int lastCluster = -1;
    };

    std::optional<Color> SwatchOf(const std::string& palettePath, int swatch);

    MeshBatch& batch_;
    Vec3 toLight_;
    std::vector<Runs> runs_;  // per part
    int cluster_ = 0;
    bool paletteLooked_ = false;  // the palette last looked up
    std::string palettePath_;
    const Palette* palette_ = nullptr;
};

}  // namespace platform::render
