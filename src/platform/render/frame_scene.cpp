#include "platform/render/frame_scene.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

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

Vec4 Rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

uint32_t PackColor(const Vec4& c) {
    const auto byte = [](float v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return byte(c.x) | (byte(c.y) << 8) | (byte(c.z) << 16) | (byte(c.w) << 24);
}

// FNV-1a over the bytes of plain values.
struct Hasher {
    uint64_t value = 14695981039346656037ull;
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) {
            value = (value ^ b) * 1099511628211ull;
        }
    }
    void Add(const std::string& s) {
        for (char c : s) {
            Add(c);
        }
        Add(s.size());
    }
};

// The eight corners of a shape's unit bounds under a model matrix.
void AddShapeBounds(Bounds& bounds, const Mat4& model, Shape shape) {
    const Vec3 half = shape == Shape::Plane                                   ? Vec3{5, 0, 5}
                      : (shape == Shape::Capsule || shape == Shape::Cylinder) ? Vec3{0.5f, 1, 0.5f}
                                                                              : Vec3{0.5f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        bounds.Add(Vec3(model * Vec4(corner, 1)));
    }
}

}  // namespace

const FrameScene& SceneCollector::Collect(int width, int height) {
    CollectCameras(width, height);
    CollectLighting();
    CollectDynamic();
    UpdateStaticBatch();
    return frame_;
}

void SceneCollector::CollectCameras(int width, int height) {
    frame_.cameras.clear();
    for (const Camera* camera : Camera::allCameras()) {
        CameraView view;
        view.pixelRect = camera->PixelRect(width, height);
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
        view.overInterface = camera->drawOverInterface;
        frame_.cameras.push_back(view);
    }
    std::stable_partition(frame_.cameras.begin(), frame_.cameras.end(),
                          [](const CameraView& v) { return !v.overInterface; });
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
            frame_.environment.fog = settings->fog;
            frame_.environment.fogColor = Rgb(settings->fogColor);
            frame_.environment.fogStart = settings->fogStartDistance;
            frame_.environment.fogEnd =
                std::max(settings->fogEndDistance, settings->fogStartDistance + 1e-3f);
            break;
        }
    }
}

void SceneCollector::CollectDynamic() {
    // Groups are kept by key between frames so that their instance lists keep their memory.
    std::map<std::tuple<Shape, std::string, bool>, size_t> index;
    for (size_t i = 0; i < frame_.groups.size(); ++i) {
        frame_.groups[i].instances.clear();
        index[{frame_.groups[i].shape, frame_.groups[i].texture, frame_.groups[i].castShadows}] = i;
    }
    frame_.dynamicBounds = {};
    frame_.dynamicCasterBounds = {};
    const auto add = [&](const MeshPiece& piece, const Mat4& base, const Material& material, bool casts) {
        const auto key = std::make_tuple(piece.shape, material.texture, casts);
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.emplace(key, frame_.groups.size()).first;
            frame_.groups.push_back({piece.shape, material.texture, casts, {}});
        }
        const Mat4 model = base * piece.local;
        frame_.groups[it->second].instances.push_back({model, Rgba(material.color) * Rgba(piece.color)});
        AddShapeBounds(frame_.dynamicBounds, model, piece.shape);
        if (casts) {
            AddShapeBounds(frame_.dynamicCasterBounds, model, piece.shape);
        }
    };
    for (MeshRenderer* renderer : Registry<MeshRenderer>::InRunningScene()) {
        if (renderer->isStatic || !renderer->isActiveAndEnabled()) {
            continue;
        }
        if (const Mesh* mesh = renderer->ResolvedMesh()) {
            const Mat4 world = renderer->transform().localToWorld();
            for (const MeshPiece& piece : mesh->pieces) {
                add(piece, world, renderer->material, renderer->castShadows);
            }
        }
    }
    for (SkinnedMeshRenderer* renderer : Registry<SkinnedMeshRenderer>::InRunningScene()) {
        if (!renderer->isActiveAndEnabled()) {
            continue;
        }
        const Mesh* mesh = renderer->ResolvedMesh();
        if (mesh == nullptr) {
            continue;
        }
        const Mat4 world = renderer->transform().localToWorld();
        std::vector<Mat4> boneWorld(renderer->bones.size());
        for (size_t b = 0; b < renderer->bones.size(); ++b) {
            const SceneObject* bone = renderer->bones[b].get();
            boneWorld[b] = bone != nullptr ? bone->transform().localToWorld() : world;
        }
        for (const MeshPiece& piece : mesh->pieces) {
            const size_t part = static_cast<size_t>(piece.bodyPart);
            const Mat4& base = piece.bodyPart >= 0 && part < boneWorld.size() ? boneWorld[part] : world;
            add(piece, base, renderer->material, renderer->castShadows);
        }
    }
    std::erase_if(frame_.groups, [](const InstanceGroup& g) { return g.instances.empty(); });
}

void SceneCollector::UpdateStaticBatch() {
    struct Entry {
        const Mesh* mesh;
        Mat4 world;
        const MeshRenderer* renderer;
    };
    std::vector<Entry> entries;
    Hasher hash;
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
        hash.Add(renderer->castShadows);
    }
    if (hash.value == staticSignature_ && batch_.version != 0) {
        return;
    }
    staticSignature_ = hash.value;
    ++batch_.version;
    batch_.parts.clear();
    batch_.bounds = {};
    batch_.casterBounds = {};

    // Casters first, so that each part's shadow-casting triangles form one leading range; within
    // each, small things before large ones, so that the ground comes last and most of it fails the
    // depth test where something stands on it instead of being shaded twice.
    const auto size = [](const Entry& e) {
        return glm::length(Vec3(e.world[0])) * glm::length(Vec3(e.world[1])) * glm::length(Vec3(e.world[2])) +
               (e.mesh->pieces.size() == 1 && e.mesh->pieces[0].shape == Shape::Plane ? 1e30f : 0.0f);
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.renderer->castShadows != b.renderer->castShadows) {
            return a.renderer->castShadows;
        }
        return size(a) < size(b);
    });
    std::map<std::string, size_t> partOf;
    for (const Entry& e : entries) {
        const Material& material = e.renderer->material;
        auto it = partOf.find(material.texture);
        if (it == partOf.end()) {
            it = partOf.emplace(material.texture, batch_.parts.size()).first;
            batch_.parts.push_back({material.texture, {}, {}, 0});
        }
        StaticBatchPart& part = batch_.parts[it->second];
        for (const MeshPiece& piece : e.mesh->pieces) {
            const Mat4 model = e.world * piece.local;
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
            const uint32_t color = PackColor(Rgba(material.color) * Rgba(piece.color));
            const MeshData& data = ShapeData(piece.shape);
            const uint32_t first = static_cast<uint32_t>(part.vertices.size());
            for (const Vertex& v : data.vertices) {
                const Vec3 p = Vec3(model * Vec4(v.position, 1));
                part.vertices.push_back({p, glm::normalize(normalMatrix * v.normal), v.uv, color});
                batch_.bounds.Add(p);
                if (e.renderer->castShadows) {
                    batch_.casterBounds.Add(p);
                }
            }
            // A mirroring matrix turns the winding around; keep front faces in front.
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
            for (size_t i = 0; i < data.indices.size(); i += 3) {
                part.indices.push_back(first + data.indices[i]);
                part.indices.push_back(first + data.indices[i + (mirrored ? 2 : 1)]);
                part.indices.push_back(first + data.indices[i + (mirrored ? 1 : 2)]);
            }
            if (e.renderer->castShadows) {
                part.casterIndexCount = part.indices.size();
            }
        }
    }
}

}  // namespace platform::render
