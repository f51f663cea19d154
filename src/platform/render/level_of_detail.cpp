#include "platform/render/level_of_detail.h"

#include <algorithm>
#include <limits>

#include "platform/render/frame_scene.h"

namespace platform::render {
namespace {

constexpr float kReturnMargin =
    1.1f;  // how far past its threshold a coarse renderer must grow to switch back
constexpr float kNearestDepth = 1e-3f;

}  // namespace

float ScreenSize(const Bounds& box, const std::vector<CameraView>& cameras, uint32_t layerBit) {
    if (box.empty()) {
        return std::numeric_limits<float>::infinity();
    }
    const Vec3 centre = (box.min + box.max) * 0.5f;
    const float diagonal = glm::length(box.max - box.min);
    float largest = 0;
    for (const CameraView& camera : cameras) {
        if ((camera.cullingMask & layerBit) == 0) {
            continue;
        }
        const float depth = glm::dot(centre - camera.position, camera.forward);
        if (depth <= -diagonal * 0.5f) {
            continue;
        }
        // projection[1][1] is 1 / tan(half the vertical field of view): a height h at depth d spans
        // h / d * projection[1][1] of the viewport's half height.
        const float pixelsPerUnit = camera.projection[1][1] * camera.pixelRect.w * 0.5f;
        largest = std::max(largest, diagonal * pixelsPerUnit / std::max(depth, kNearestDepth));
    }
    return largest;
}

const Mesh& ChooseDetail(const Mesh& mesh, float screenSize, DetailState& state) {
    const Mesh* chosen = &mesh;
    int level = 0;
    while (chosen->coarse) {
        const float margin = level < state.level ? kReturnMargin : 1.0f;
        if (screenSize >= chosen->coarseBelowPixels * margin) {
            break;
        }
        chosen = chosen->coarse.get();
        ++level;
    }
    state.level = level;
    return *chosen;
}

}  // namespace platform::render
