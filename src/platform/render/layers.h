#pragma once

#include <cstdint>

namespace platform {
class SceneObject;
}

// Renderers draw on one of 32 layers (0 unless they say otherwise) and each camera draws the layers
// of its culling mask, so that figures shown in the interface and the world they stand apart from
// never appear in each other's views.
namespace platform::render {

inline constexpr uint32_t kEveryLayer = 0xffffffffu;

// The bit of a layer in a culling mask; none for a layer outside 0 to 31, which no camera draws.
constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// Puts every renderer on `root` and below it on `layer`: something hung on a figure joins its layer.
void SetLayer(SceneObject& root, int layer);

}  // namespace platform::render
