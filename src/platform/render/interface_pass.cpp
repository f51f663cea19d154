#include "platform/render/interface_pass.h"

#include <algorithm>

#include "platform/render/shader_sources.h"

namespace platform::render {
namespace {

uint32_t Pack(const Color& c) {
    const auto byte = [](float v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace

InterfacePass::InterfacePass(std::string& error) {
    program_ = gl::LinkProgram(shaders::kInterfaceVertex, shaders::kInterfaceFragment, error);
    if (!program_) {
        return;
    }
    gl::BindSamplerUnit(program_, "uTexture", 0);
    screenSize_ = glGetUniformLocation(program_.get(), "uScreenSize");
    vertexArray_ = gl::MakeVertexArray();
    vertices_ = gl::MakeBuffer();
    indices_ = gl::MakeBuffer();
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
}

void InterfacePass::Upload(const DrawList2D& list) {
    if (list.quads.empty() || !program_) {
        return;
    }
    scratch_.clear();
    for (const Quad2D& quad : list.quads) {
        const uint32_t color = Pack(quad.color);
        for (int i = 0; i < 4; ++i) {
            scratch_.push_back({quad.corners[i], quad.uv[i], color});
        }
    }
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(QuadVertex)),
                 scratch_.data(), GL_STREAM_DRAW);
    if (indexCapacity_ < list.quads.size()) {
        indexCapacity_ = std::max(list.quads.size(), indexCapacity_ * 2);
        std::vector<uint32_t> indices;
        indices.reserve(indexCapacity_ * 6);
        for (uint32_t q = 0; q < indexCapacity_; ++q) {
            indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
}

int InterfacePass::Draw(const DrawList2D& list, size_t first, size_t end, TextureCache& textures, int width,
                        int height) {
    end = std::min(end, list.quads.size());
    if (first >= end || !program_) {
        return 0;
    }
    glBindVertexArray(vertexArray_.get());
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.get());
    glUniform2f(screenSize_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);

    int draws = 0;
    while (first < end) {
        const Image2D* image = list.quads[first].image;
        size_t last = first + 1;
        while (last < end && list.quads[last].image == image) {
            ++last;
        }
        glBindTexture(GL_TEXTURE_2D, image != nullptr ? textures.ForImage(*image) : textures.white());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((last - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        ++draws;
        first = last;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return draws;
}

}  // namespace platform::render
