#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "gpu_shape.h"
#include "platform/render/shadow_map.h"

namespace bench {

// The renderer to compare against: one draw call per piece of every renderer, the model matrix
// and colour as per-draw uniforms (the colour read by the fragment shader), per-pixel lighting and
// fog, and a 2048 shadow map drawn again every frame the same way.
class PlainRenderer {
  public:
    // Needs a current GL 3.3 core context.
    explicit PlainRenderer(std::string& error);
    void Render(GLuint framebuffer, int width, int height, bool shadows);
    int drawCalls() const { return drawCalls_; }

  private:
    template <class Draw>
    void ForEachPiece(Draw draw);
    // The piece's geometry on the GPU, uploaded on first use (a shape, or triangles of its own).
    const GpuShape& Uploaded(const platform::render::MeshData& data);

    platform::render::gl::Program lit_;
    platform::render::gl::Program depth_;
    std::unordered_map<const platform::render::MeshData*, GpuShape> shapes_;
    std::unique_ptr<platform::render::ShadowMap> shadow_;
    int drawCalls_ = 0;
};

}  // namespace bench
