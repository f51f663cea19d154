#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_data.h"

// What one frame draws, gathered from the scene's cameras, renderers and lights without touching
// GL: the static batch (merged once, rebuilt only when a static renderer changes), the moving
// pieces grouped by shape and texture for instanced drawing, the light and the ambient and fog.
namespace platform::render {

struct Bounds {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max()};

    bool empty() const { return min.x > max.x; }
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

struct Instance {
    Mat4 model{1};
    Vec4 color{1};
};

// Moving pieces of one shape and texture, drawn with one instanced call.
struct InstanceGroup {
    Shape shape = Shape::Box;
    std::string texture;
    bool castShadows = true;
    std::vector<Instance> instances;
};

struct BatchVertex {
    Vec3 position{0};
    Vec3 normal{0};
    Vec2 uv{0};
    uint32_t color = 0xffffffff;  // RGBA, 8 bits each, red in the lowest byte
};

// The static geometry of one texture in world space; shadow casters' triangles come first.
struct StaticBatchPart {
    std::string texture;
    std::vector<BatchVertex> vertices;
    std::vector<uint32_t> indices;
    size_t casterIndexCount = 0;
};

struct StaticBatch {
    std::vector<StaticBatchPart> parts;
    Bounds casterBounds;
    Bounds bounds;
    uint64_t version = 0;  // changes whenever the batch is rebuilt
};

struct CameraView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    Vec4 pixelRect{0};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background;
    float farClip = 1000;
    bool overInterface = false;
};

struct LightState {
    bool present = false;
    Vec3 direction{0, -1, 0};  // where the light shines to
    Vec3 color{0};
    bool shadows = false;
    float shadowStrength = 0;
};

struct Environment {
    Vec3 ambient{0.42f, 0.45f, 0.5f};
    bool fog = false;
    Vec3 fogColor{0};
    float fogStart = 0;
    float fogEnd = 1;
};

struct FrameScene {
    std::vector<CameraView> cameras;  // in drawing order
    LightState light;
    Environment environment;
    std::vector<InstanceGroup> groups;
    Bounds dynamicCasterBounds;
    Bounds dynamicBounds;
};

// Gathers frames from the running scene and keeps the static batch between them.
class SceneCollector {
  public:
    // The frame to draw on a surface of the given pixel size.
    const FrameScene& Collect(int width, int height);
    const StaticBatch& staticBatch() const { return batch_; }

  private:
    void CollectCameras(int width, int height);
    void CollectLighting();
    void CollectDynamic();
    void UpdateStaticBatch();

    FrameScene frame_;
    StaticBatch batch_;
    uint64_t staticSignature_ = 0;
};

}  // namespace platform::render
