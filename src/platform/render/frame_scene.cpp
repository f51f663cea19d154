#include "platform/render/frame_scene.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/math/fnv_hash.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene_object.h"

namespace platform::render {
namespace {

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// The side of the ground's square cells that group the static renderers for culling: small enough
// that a narrow view (the scope's) leaves most of the street out, large enough that a wide one
// draws its triangles in a few long stretches.
constexpr float kStaticCellSize = 24.0f;

// The box a mesh's pieces cover, `baseOf(piece)` placing them.
template <class BaseOf>
Bounds CoveredBox(const Mesh& mesh, const BaseOf& baseOf) {
    Bounds box;
    for (const MeshPiece& piece : mesh.pieces) {
        const Mat4 model = baseOf(piece) * piece.local;
        for (const Vertex& v : piece.data().vertices) {
            box.Add(Vec3(model * Vec4(v.position, 1)));
        }
    }
    return box;
}

}  // namespace

const FrameScene& SceneCollector::Collect(int width, int height, const DrawList2D& interface) {
    CollectCameras(width, height, interface);
    CollectLighting();
    CollectMoving();
    UpdateStaticBatch();
    return frame_;
}

void SceneCollector::CollectCameras(int width, int height, const DrawList2D& interface) {
    frame_.cameras.clear();
    uint32_t screenLayers = 0;
    uint32_t interfaceLayers = 0;
    for (const Camera* camera : Camera::allCameras()) {
        CameraView view;
        if (camera->targetRect) {
            const DrawnElement* element = interface.Find(camera->targetRect.get());
            if (element == nullptr) {
                continue;
            }
            view.inInterface = true;
            view.interfaceQuad = element->quadsEnd;
            view.pixelRect = camera->PixelRect(Vec4(element->min, element->max - element->min));
        } else {
            view.pixelRect = camera->PixelRect(width, height);
        }
        if (view.pixelRect.z < 1 || view.pixelRect.w < 1) {
            continue;
        }
        view.view = camera->ViewMatrix();
        view.projection = camera->ProjectionMatrix(view.pixelRect.z / view.pixelRect.w);
        view.position = camera->transform().position();
        view.forward = camera->transform().forward();
        view.clearFlags = camera->clearFlags;
        view.background = camera->backgroundColor;
        view.farClip = camera->farClipPlane;
        view.cullingMask = camera->cullingMask;
        view.overInterface = camera->drawOverInterface && !view.inInterface;
        (view.inInterface ? interfaceLayers : screenLayers) |= view.cullingMask;
        frame_.cameras.push_back(view);
    }
    frame_.shadowLayers = ~(interfaceLayers & ~screenLayers);
    const auto order = [](const CameraView& v) {
        return std::pair(v.overInterface ? 2 : v.inInterface ? 1 : 0, v.interfaceQuad);
    };
    std::stable_sort(frame_.cameras.begin(), frame_.cameras.end(),
                     [&](const CameraView& a, const CameraView& b) { return order(a) < order(b); });
}

void SceneCollector::CollectLighting() {
    frame_.light = {};
    for (const Light* light : Registry<Light>::InRunningScene()) {
        if (light->isActiveAndEnabled()) {
            frame_.light.present = true;
            frame_.light.direction = glm::normalize(light->transform().forward());
            frame_.light.color = Rgb(light->color) * std::max(light->intensity, 0.0f);
            frame_.light.shadows = light->shadows;
            frame_.light.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
            break;
        }
    }
    frame_.environment = {};
    for (const RenderSettings* settings : Registry<RenderSettings>::InRunningScene()) {
        if (settings->isActiveAndEnabled()) {
            frame_.environment.ambient = Rgb(settings->ambientLight);
            frame_.environment.ambientGround = Rgb(settings->ambientGroundColor);
            frame_.environment.sky = Rgb(settings->skyColor);
            frame_.environment.horizon = Rgb(settings->horizonColor);
            frame_.environment.fog = settings->fog;
            frame_.environment.fogColor = Rgb(settings->fogColor);
            frame_.environment.fogStart = settings->fogStartDistance;
            frame_.environment.fogEnd =
                std::max(settings->fogEndDistance, settings->fogStartDistance + 1e-3f);
            break;
        }
    }
}

void SceneCollector::CollectMoving() {
    frame_.movingCasterBoxes.clear();
    frame_.coarseRenderers = 0;
    BatchBuilder builder(frame_.moving, -frame_.light.direction);
    // Adds each renderer's pieces, `baseOf(piece)` placing them, and returns the box they cover (kept
    // for the shadows when the renderer casts).
    const auto addRenderer = [&](const Mesh& mesh, const Material& material, bool castShadows, int layer,
                                 const auto& baseOf) {
        builder.BeginCluster();
        Bounds box;
        const bool casts = castShadows && (frame_.shadowLayers & LayerBit(layer)) != 0;
        for (const MeshPiece& piece : mesh.pieces) {
            builder.Add(piece, baseOf(piece), material, casts, layer, &box);
        }
        if (casts && !box.empty()) {
            frame_.movingCasterBoxes.push_back(box);
        }
        return box;
    };
    for (MeshRenderer* renderer : Registry<MeshRenderer>::InRunningScene()) {
        if (renderer->isStatic || !renderer->isActiveAndEnabled()) {
            continue;
        }
        if (const Mesh* mesh = renderer->ResolvedMesh()) {
            const Mat4 world = renderer->transform().localToWorld();
            addRenderer(*mesh, renderer->material, renderer->castShadows, renderer->layer,
                        [&](const MeshPiece&) { return world; });
        }
    }
    std::vector<Mat4> boneWorld;
    for (SkinnedMeshRenderer* renderer : Registry<SkinnedMeshRenderer>::InRunningScene()) {
        const Mesh* mesh = renderer->isActiveAndEnabled() ? renderer->ResolvedMesh() : nullptr;
        if (mesh == nullptr) {
            continue;
        }
        const Mat4 world = renderer->transform().localToWorld();
        boneWorld.assign(renderer->bones.size(), world);
        for (size_t b = 0; b < renderer->bones.size(); ++b) {
            if (const SceneObject* bone = renderer->bones[b].get()) {
                boneWorld[b] = bone->transform().localToWorld();
            }
        }
        const auto baseOf = [&](const MeshPiece& piece) {
            const size_t part = static_cast<size_t>(piece.bodyPart);
            return piece.bodyPart >= 0 && part < boneWorld.size() ? boneWorld[part] : world;
        };
        // The size on screen comes from the box drawn last frame; a renderer's first frame measures
        // its mesh first, so that even a single frame (a headless screenshot) draws as play would.
        DetailState& detail = renderer->detail();
        if (detail.covered.empty() && mesh->coarse) {
            detail.covered = CoveredBox(*mesh, baseOf);
        }
        const float size = ScreenSize(detail.covered, frame_.cameras, LayerBit(renderer->layer));
        const Mesh& drawn = ChooseDetail(*mesh, size, detail);
        frame_.coarseRenderers += detail.level > 0 ? 1 : 0;
        detail.covered =
            addRenderer(drawn, renderer->material, renderer->castShadows, renderer->layer, baseOf);
    }
    builder.Finish();
}

void SceneCollector::UpdateStaticBatch() {
    struct Entry {
        const Mesh* mesh;
        Mat4 world;
        const MeshRenderer* renderer;
        bool flat = false;  // ground, at least ten times as wide as it is tall
        glm::ivec2 cell{0};
        float cellDistance = 0;  // of the cell's middle from the eye
        float distance = 0;      // of the renderer from the eye
    };
    std::vector<Entry> entries;
    FnvHash hash;
    hash.Add(frame_.light.direction);  // which triangles are sunlit
    for (MeshRenderer* renderer : Registry<MeshRenderer>::InRunningScene()) {
        if (!renderer->isStatic || !renderer->isActiveAndEnabled()) {
            continue;
        }
        const Mesh* mesh = renderer->ResolvedMesh();
        if (mesh == nullptr) {
            continue;
        }
        entries.push_back({mesh, renderer->transform().localToWorld(), renderer});
        hash.Add(renderer);
        hash.Add(mesh);
        hash.Add(entries.back().world);
        hash.Add(renderer->material.color);
        hash.Add(renderer->material.texture);
        hash.Add(renderer->material.palette);
        hash.Add(renderer->castShadows);
        hash.Add(renderer->layer);
    }
    hash.Add(frame_.shadowLayers);
    if (hash.value() == staticSignature_ && batch_.version != 0) {
        return;
    }
    staticSignature_ = hash.value();

    // The renderers go cell by cell of the ground, one cluster of the batch each, flat things in
    // clusters of their own. Within each run of the batch, near cells before far ones as seen from
    // the main camera when the batch is built (a stage's camera seldom moves far), nearer things
    // first within a cell, and flat things last, whatever their distance: what lies behind something
    // already drawn then fails the depth test instead of being shaded twice.
    const Camera* camera = Camera::main();
    const Vec3 eye = camera != nullptr ? camera->transform().position() : Vec3(0);
    for (Entry& e : entries) {
        const Bounds box = CoveredBox(*e.mesh, [&](const MeshPiece&) { return e.world; });
        const Vec3 size = box.Size();
        const Vec3 middle = box.empty() ? Vec3(e.world[3]) : (box.min + box.max) * 0.5f;
        e.flat = size.y * 10 <= std::max(size.x, size.z);
        e.cell = glm::ivec2(glm::floor(Vec2(middle.x, middle.z) / kStaticCellSize));
        e.cellDistance = glm::distance(Vec2(eye.x, eye.z), (Vec2(e.cell) + 0.5f) * kStaticCellSize);
        e.distance = glm::distance(eye, Vec3(e.world[3]));
    }
    const auto order = [](const Entry& e) {
        return std::tuple(e.flat, e.cellDistance, e.cell.x, e.cell.y, e.distance);
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return order(a) < order(b); });
    BatchBuilder builder(batch_, -frame_.light.direction);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (i == 0 || e.flat != entries[i - 1].flat || e.cell != entries[i - 1].cell) {
            builder.BeginCluster();
        }
        const int layer = e.renderer->layer;
        const bool casts = e.renderer->castShadows && (frame_.shadowLayers & LayerBit(layer)) != 0;
        for (const MeshPiece& piece : e.mesh->pieces) {
            builder.Add(piece, e.world, e.renderer->material, casts, layer);
        }
    }
    builder.Finish();
}

}  // namespace platform::render
