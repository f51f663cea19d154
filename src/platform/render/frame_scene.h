#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/mesh_batch.h"

// What one frame draws, gathered from the scene's cameras, renderers and lights without touching
// GL: the static batch (merged once, rebuilt only when a static renderer or the sun changes), the moving
// pieces merged again every frame (skinned meshes at the level of detail their size on screen
// calls for), each in parts by texture and layer, the light and the ambient and fog.
namespace platform::render {

struct CameraView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    Vec4 pixelRect{0};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background;
    float farClip = 1000;
    uint32_t cullingMask = kEveryLayer;
    bool overInterface = false;
    bool inInterface = false;  // draws into an interface element, before quad `interfaceQuad`
    size_t interfaceQuad = 0;
};

struct LightState {
    bool present = false;
    Vec3 direction{0, -1, 0};  // where the light shines to
    Vec3 color{0};
    bool shadows = false;
    float shadowStrength = 0;
};

struct Environment {
    Vec3 ambient{0.42f, 0.45f, 0.5f};        // from above
    Vec3 ambientGround{0.25f, 0.27f, 0.3f};  // from below
    Vec3 sky{0.3f, 0.5f, 0.82f};
    Vec3 horizon{0.72f, 0.8f, 0.88f};
    bool fog = false;
    Vec3 fogColor{0};
    float fogStart = 0;
    float fogEnd = 1;
};

struct FrameScene {
    // In drawing order: those drawing to the screen, those drawing into interface elements (in the
    // interface's order), those drawing over the interface.
    std::vector<CameraView> cameras;
    // The layers that cast into the shadow map: all but those that only cameras drawing into the
    // interface see (figures standing apart from the world).
    uint32_t shadowLayers = kEveryLayer;
    LightState light;
    Environment environment;
    MeshBatch moving;
    std::vector<Bounds> movingCasterBoxes;  // one box per moving renderer that casts shadows
    int coarseRenderers = 0;                // skinned renderers drawing a coarse version of their mesh
};

// Gathers frames from the running scene and keeps the static batch between them.
class SceneCollector {
  public:
    // The frame to draw on a surface of the given pixel size, under an interface drawn as `interface`
    // (where cameras that draw into its elements find them).
    const FrameScene& Collect(int width, int height, const DrawList2D& interface = DrawList2D{});
    const MeshBatch& staticBatch() const { return batch_; }

  private:
    void CollectCameras(int width, int height, const DrawList2D& interface);
    void CollectLighting();
    void CollectMoving();
    void UpdateStaticBatch();

    FrameScene frame_;
    MeshBatch batch_;
    uint64_t staticSignature_ = 0;
};

}  // namespace platform::render
