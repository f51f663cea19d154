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

bool InterfacePass::MakeProgram(Program& program, bool textured, std::string& error) {
    const std::string header = std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "");
    program.program = gl::LinkProgram((header + shaders::kInterfaceVertex).c_str(),
                                      (header + shaders::kInterfaceFragment).c_str(), error);
    if (!program.program) {
        return false;
    }
    if (textured) {
        gl::BindSamplerUnit(program.program, "uTexture", 0);
    }
    program.screenSize = glGetUniformLocation(program.program.get(), "uScreenSize");
    return true;
}

InterfacePass::InterfacePass(std::string& error) {
    if (!MakeProgram(textured_, true, error) || !MakeProgram(plain_, false, error)) {
        return;
    }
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
    if (list.quads.empty() || !plain_.program) {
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
    if (first >= end || !plain_.program) {
        return 0;
    }
    glBindVertexArray(vertexArray_.get());
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Program* p : {&textured_, &plain_}) {
        glUseProgram(p->program.get());
        glUniform2f(p->screenSize, static_cast<float>(width), static_cast<float>(height));
    }
    glActiveTexture(GL_TEXTURE0);

    // Runs of quads of one picture, or of plain colour that is opaque throughout or not.
    const auto opaque = [&](size_t q) {
        return list.quads[q].image == nullptr && list.quads[q].color.a >= 1;
    };
    int draws = 0;
    while (first < end) {
        const Image2D* image = list.quads[first].image;
        const bool solid = opaque(first);
        size_t last = first + 1;
        while (last < end && list.quads[last].image == image && opaque(last) == solid) {
            ++last;
        }
        if (image != nullptr) {
            glUseProgram(textured_.program.get());
            glBindTexture(GL_TEXTURE_2D, textures.ForImage(*image));
        } else {
            glUseProgram(plain_.program.get());
        }
        if (solid) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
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
