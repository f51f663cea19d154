/*
 * Copies a mesh held in memory into GPU buffers that are filled once, and records its vertex
 * layout in a vertex array, handing all of it back to the caller in one struct.
 */
#include "gpu_shape.h"

namespace bench {

using namespace platform::render;

GpuShape UploadShape(const MeshData& data) {
    GpuShape shape;
    shape.vertexArray = gl::MakeVertexArray();
    shape.vertices = gl::MakeBuffer();
    shape.indices = gl::MakeBuffer();
    shape.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(shape.vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, shape.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to be bound already; otherwise its
    // indexed draws would find no indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    gl::VertexAttribute<Vertex>(0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
    gl::VertexAttribute<Vertex>(1, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal));
    gl::VertexAttribute<Vertex>(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
    return shape;
}

}  // namespace bench
