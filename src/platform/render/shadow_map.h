#pragma once

#include <algorithm>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/frame_scene.h"
#include "platform/render/gl_objects.h"

namespace platform::render {

// A rectangle of texels, from (x0, y0) up to but not including (x1, y1).
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// A depth texture seen from the directional light, covering given bounds. Sampling it compares one
// texel's depth, unfiltered (a 2 x 2 filtered compare costs the software rasteriser about a millisecond
// a frame more at 1280 x 720); outside the covered square everything counts as lit. Casters are drawn
// inside the outermost ring of texels, which keeps the far depth of the clear, so that the lookup can
// clamp to the edge (cheaper for the software rasteriser than a border colour) and still find light.
class ShadowMap {
  public:
    explicit ShadowMap(int size);

    int size() const { return size_; }
    GLuint texture() const { return depth_.get(); }
    // Aims the map along the light over the bounds; returns the light's view-projection to draw with.
    const Mat4& Fit(const Vec3& lightDirection, const Bounds& bounds);
    // Binds the map for drawing casters and clears it; EndDrawing when they are drawn.
    void BeginDrawing() const;
    // Takes over another map of the same size: its aim and coverage, and its depths within `regions`;
    // binds it for drawing more casters on top (EndDrawing after them).
    void CopyFrom(const ShadowMap& other, const std::vector<TexelRect>& regions);
    void EndDrawing() const;
    TexelRect whole() const { return {0, 0, size_, size_}; }
    // The texels that bounds in the world cover, as the map is aimed now.
    TexelRect Cover(const Bounds& bounds) const;
    const Mat4& viewProjection() const { return viewProjection_; }
    // From world space to the map's texture coordinates and depth.
    const Mat4& textureMatrix() const { return textureMatrix_; }
    // The width of one texel in world units.
    float texelSize() const { return texelSize_; }

  private:
    void BindForCasters() const;

    int size_;
    gl::Texture depth_;
    gl::Framebuffer framebuffer_;
    Mat4 viewProjection_{1};
    Mat4 textureMatrix_{1};
    float texelSize_ = 0;
};

}  // namespace platform::render
