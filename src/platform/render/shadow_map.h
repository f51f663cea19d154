#pragma once

#include "platform/math/math.h"
#include "platform/render/frame_scene.h"
#include "platform/render/gl_objects.h"

namespace platform::render {

// A depth texture seen from the directional light, covering given bounds. Sampling it compares
// depths (2 x 2 filtered); outside the covered square everything counts as lit.
class ShadowMap {
  public:
    explicit ShadowMap(int size);

    int size() const { return size_; }
    GLuint texture() const { return depth_.get(); }
    // Aims the map along the light over the bounds; returns the light's view-projection to draw with.
    const Mat4& Fit(const Vec3& lightDirection, const Bounds& bounds);
    // Binds the map for drawing and clears it.
    void BeginDrawing() const;
    // From world space to the map's texture coordinates and depth.
    const Mat4& textureMatrix() const { return textureMatrix_; }
    // The width of one texel in world units.
    float texelSize() const { return texelSize_; }

  private:
    int size_;
    gl::Texture depth_;
    gl::Framebuffer framebuffer_;
    Mat4 viewProjection_{1};
    Mat4 textureMatrix_{1};
    float texelSize_ = 0;
};

}  // namespace platform::render
