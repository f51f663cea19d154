#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/frame_scene.h"
#include "platform/render/gl_objects.h"

namespace platform::render {

// Paints the sky of a camera that clears to it: a grid over the viewport whose vertices take the
// colour of the view direction through them (a gradient from the horizon up, with the sun's glow),
// and the sun's disc, a fan round its place on screen in one colour. The camera's clear has left
// the horizon's colour everywhere, so the grid's cells whose corners all have that colour (most of
// what lies below the horizon) are left out: only the rest of the sky costs the rasteriser pixels.
class SkyPass {
  public:
    // Needs a current GL context; an empty `error` means it is ready.
    explicit SkyPass(std::string& error);

    // Draws the sky over `camera`'s viewport, clipped by the four planes `viewClip` where the
    // renderer enables them (a round view); returns the number of draw calls made.
    int Draw(const CameraView& camera, const Environment& environment, const LightState& light,
             const std::array<Vec4, 4>& viewClip);

  private:
    struct SkyVertex {
        Vec2 position;  // in the viewport's device coordinates
        Vec3 color;
    };

    gl::Program program_;
    GLint viewClip_ = -1;
    gl::VertexArray vertexArray_;
    gl::Buffer vertexBuffer_;
    gl::Buffer indexBuffer_;
    std::vector<SkyVertex> vertices_;  // kept between frames
    std::vector<uint32_t> indices_;
};

}  // namespace platform::render
