/*
 * Merges pieces into world-space vertex and index lists, grouped into parts by texture, layer and
 * flatness. Add transforms and colours each piece and sorts its triangles into the four runs of
 * its part, kept aside in runs_; Finish joins the runs into one index list and works out where
 * each cluster's triangles lie in it. From the constructor until Finish, runs_ and batch_.parts
 * match by position, so they must grow together.
 */
#include "platform/render/mesh_batch.h"

#include <algorithm>

#include "platform/render/palette.h"

namespace platform::render {
namespace {

Vec4 Rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Clamps first, since a product of colours may exceed 1, then rounds to the nearest: 0.5 gives
// 127.5 + 0.5, which is 128.
uint32_t PackColor(const Vec4& c) {
    const auto byte = [](float v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return byte(c.x) | (byte(c.y) << 8) | (byte(c.z) << 16) | (byte(c.w) << 24);
}

}  // namespace

// The parts stay, emptied, so that their vectors keep their capacity for the next fill. Only the
// sign of a dot product with `toLight` is used, so it need not have unit length.
BatchBuilder::BatchBuilder(MeshBatch& batch, const Vec3& toLight)
    : batch_(batch), toLight_(toLight), runs_(batch.parts.size()) {
    for (BatchPart& part : batch_.parts) {
        part.vertices.clear();
        part.indices.clear();
    }
    batch_.bounds = {};
    batch_.casterBounds = {};
}

void BatchBuilder::Add(const MeshPiece& piece, const Mat4& base, const Material& material, bool rendererCasts,
                       int layer, Bounds* box) {
    const bool castsShadows = rendererCasts && piece.castsShadows;
    const MeshData& data = piece.data();
    auto it = std::find_if(batch_.parts.begin(), batch_.parts.end(), [&](const BatchPart& p) {
        return p.layer == layer && p.flatShaded == data.flatShaded && p.texture == material.texture;
    });
    if (it == batch_.parts.end()) {
        BatchPart& made = batch_.parts.emplace_back();
        made.texture = material.texture;
        made.layer = layer;
        made.flatShaded = data.flatShaded;
        runs_.emplace_back();
        it = batch_.parts.end() - 1;
    }
    BatchPart& part = *it;
    Runs& runs = runs_[static_cast<size_t>(it - batch_.parts.begin())];

    const Mat4 model = base * piece.local;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    Vec4 rgba = Rgba(material.color) * Rgba(piece.color);
    if (piece.swatch >= 0 && !material.palette.empty()) {
        if (const std::optional<Color> swatch = SwatchOf(material.palette, piece.swatch)) {
            rgba *= Rgba(*swatch);
        }
    }
    const uint32_t color = PackColor(rgba);
    // A cluster gets an entry in a part only when its first piece lands there, and its `first`
    // offsets are the lengths the runs have at that moment.
    if (runs.lastCluster != cluster_) {
        runs.lastCluster = cluster_;
        BatchCluster& begun = runs.clusters.emplace_back();
        for (size_t r = 0; r < begun.runs.size(); ++r) {
            begun.runs[r].first = static_cast<uint32_t>(runs.indices[r].size());
        }
    }
    Bounds& clusterBox = runs.clusters.back().bounds;
    const uint32_t first = static_cast<uint32_t>(part.vertices.size());
    for (const Vertex& v : data.vertices) {
        const Vec3 p = Vec3(model * Vec4(v.position, 1));
        part.vertices.push_back({p, glm::normalize(normalMatrix * v.normal), v.uv, color});
        clusterBox.Add(p);
        if (box != nullptr) {
            box->Add(p);
        }
        batch_.bounds.Add(p);
        if (castsShadows) {
            batch_.casterBounds.Add(p);
        }
    }
    // A mirroring matrix turns the winding around; keep front faces in front.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const auto sunlit = [&](uint32_t v) { return glm::dot(part.vertices[first + v].normal, toLight_) > 0; };
    for (size_t i = 0; i < data.indices.size(); i += 3) {
        // One corner facing the sun makes the whole triangle sunlit: for a caster it then goes to
        // run 2, and with no such corner to run 1.
        const bool lit =
            sunlit(data.indices[i]) || sunlit(data.indices[i + 1]) || sunlit(data.indices[i + 2]);
        std::vector<uint32_t>& run = runs.indices[lit ? (castsShadows ? 2 : 3) : (castsShadows ? 1 : 0)];
        run.push_back(first + data.indices[i]);
        run.push_back(first + data.indices[i + (mirrored ? 2 : 1)]);
        run.push_back(first + data.indices[i + (mirrored ? 1 : 2)]);
    }
}

std::optional<Color> BatchBuilder::SwatchOf(const std::string& palettePath, int swatch) {
    // Pieces come renderer by renderer, so the palette is nearly always the previous piece's.
    if (!paletteLooked_ || palettePath != palettePath_) {
        palettePath_ = palettePath;
        // A null result is remembered too, so it is not looked up again for each piece; the
        // swatches then leave the colour as it is.
        palette_ = Palette::Load(palettePath);
        paletteLooked_ = true;
    }
    return palette_ != nullptr ? palette_->Swatch(swatch) : std::nullopt;
}

void BatchBuilder::Finish() {
    for (size_t p = 0; p < batch_.parts.size(); ++p) {
        BatchPart& part = batch_.parts[p];
        Runs& runs = runs_[p];
        const auto& indices = runs.indices;
        // With runs of 6, 9, 12 and 3 indices, the casters start at 6 and number 21, and the
        // sunlit triangles start at 15 and reach the end at 30.
        part.firstCasterIndex = indices[0].size();
        part.casterIndexCount = indices[1].size() + indices[2].size();
        part.firstSunlitIndex = indices[0].size() + indices[1].size();
        uint32_t runStart = 0;
        for (size_t r = 0; r < indices.size(); ++r) {
            // Each cluster's stretch of the run ends where the next one's starts.
            const uint32_t runSize = static_cast<uint32_t>(indices[r].size());
            for (size_t c = 0; c < runs.clusters.size(); ++c) {
                IndexRange& range = runs.clusters[c].runs[r];
                const uint32_t end =
                    c + 1 < runs.clusters.size() ? runs.clusters[c + 1].runs[r].first : runSize;
                // The next cluster's `first` must still be relative to the run when it is read as
                // `end`, so a range is shifted only after its count is taken. In a run of 9 that
                // follows one of 6, clusters starting at 0 and 6 get counts 6 and 3 and starts 6
                // and 12.
                range.count = end - range.first;
                range.first += runStart;
            }
            runStart += runSize;
            part.indices.insert(part.indices.end(), indices[r].begin(), indices[r].end());
        }
        part.clusters = std::move(runs.clusters);
    }
    // Erasing puts the parts out of step with runs_, whose clusters have been moved away as well,
    // so this builder can add nothing afterwards.
    std::erase_if(batch_.parts, [](const BatchPart& p) { return p.indices.empty(); });
    ++batch_.version;
}

}  // namespace platform::render
