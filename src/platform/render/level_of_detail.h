#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/mesh_batch.h"

// Which version of a mesh a renderer draws: the mesh itself while it looks large, its coarse
// versions (mesh.h) while it looks small. How large it looks is measured on screen, so that a
// narrow field of view (a scope) brings the detail back as surely as coming closer does.
namespace platform::render {

struct CameraView;

// What a renderer drew last frame, from which the next frame's choice is made.
struct DetailState {
    Bounds covered;  // the box its pieces covered (before its first frame, empty)
    int level = 0;   // 0: the mesh itself, 1: its coarse version, 2: that one's, ...
};

// How many pixels a box spans on the camera that sees it largest: its diagonal at the depth of its
// centre, scaled as the camera's projection scales heights at that depth. Cameras it lies wholly
// behind, and those whose culling mask leaves out `layerBit`, do not count; an empty box (nothing
// drawn yet) is infinitely large.
float ScreenSize(const Bounds& box, const std::vector<CameraView>& cameras, uint32_t layerBit);

// The version of `mesh` to draw at a size on screen: each coarse version in turn while the size is
// below the threshold of the version before it. Once coarse, a renderer stays coarse until the size
// passes the threshold by a tenth, so that one standing at the threshold does not flicker between
// the two. Sets `state.level` to the level chosen.
const Mesh& ChooseDetail(const Mesh& mesh, float screenSize, DetailState& state);

}  // namespace platform::render
