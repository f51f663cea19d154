#pragma once

#include "platform/render/gl_objects.h"
#include "platform/render/mesh_data.h"

namespace bench {

// A mesh's vertices and indices on the GPU, in a vertex array that reads position (attribute 0),
// normal (1) and uv (2).
struct GpuShape {
    platform::render::gl::VertexArray vertexArray;
    platform::render::gl::Buffer vertices;
    platform::render::gl::Buffer indices;
    GLsizei indexCount = 0;
};

// Needs the renderer's GL context to be current.
GpuShape UploadShape(const platform::render::MeshData& data);

}  // namespace bench
