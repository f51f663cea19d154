/*
 * Turns the frame's list of 2D quads into one vertex buffer and draws stretches of it. Upload
 * writes the visible parts in list order, then the occluders behind them, and notes in
 * `firstPart_` where the parts of each list quad begin. Draw and DrawOccluders turn those
 * positions into index ranges, so they depend on the latest Upload, and Draw must be given the
 * same list. One index buffer serves both, as each quad takes four vertices and six indices.
 */
#include "platform/render/interface_pass.h"

#include <algorithm>

#include "platform/render/picture_tiles.h"
#include "platform/render/shader_sources.h"

namespace platform::render {
namespace {

// Pictures smaller than this either way are drawn whole: their clear parts are small on screen, and
// the changing ones (text) would be searched for them every frame.
constexpr int kTiledPictureTexels = 4 * PictureTiles::kTexels;

// Puts red in the lowest byte, so that on a little-endian machine the bytes lie in memory as r, g,
// b, a, the order in which attribute 2 reads them. Adding 0.5 rounds to nearest: 0.5 gives 127.5 +
// 0.5 = 128.
uint32_t Pack(const Color& c) {
    const auto byte = [](float v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace

bool InterfacePass::MakeProgram(Program& program, bool textured, bool solid, std::string& error) {
    // GLSL wants #version ahead of everything else, so the defines go between it and the shared
    // source.
    const std::string header = std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") +
                               (solid ? "#define COLOUR flat\n" : "#define COLOUR smooth\n");
    program.program = gl::LinkProgram((header + shaders::kInterfaceVertex).c_str(),
                                      (header + shaders::kInterfaceFragment).c_str(), error);
    if (!program.program) {
        return false;
    }
    if (textured) {
        gl::BindSamplerUnit(program.program, "uTexture", 0);
    }
    program.screenSize = glGetUniformLocation(program.program.get(), "uScreenSize");
    program.depth = glGetUniformLocation(program.program.get(), "uDepth");
    return true;
}

InterfacePass::InterfacePass(std::string& error) {
    // The first failure stops the chain, so `error` keeps its message and no buffers are made.
    if (!MakeProgram(textured_, true, false, error) || !MakeProgram(plain_, false, false, error) ||
        !MakeProgram(solid_, false, true, error)) {
        return;
    }
    vertexArray_ = gl::MakeVertexArray();
    vertices_ = gl::MakeBuffer();
    indices_ = gl::MakeBuffer();
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    // The vertex array remembers this binding, so binding the array later brings the index buffer
    // with it. The GL_ARRAY_BUFFER binding is not remembered that way; Upload binds it again.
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

// Appends exactly four vertices in corner order, which the index pattern in Upload and the
// divisions by 4 rely on.
void InterfacePass::AddQuad(std::vector<QuadVertex>& into, const Quad2D& quad) {
    for (int i = 0; i < 4; ++i) {
        Color color = quad.color;
        color.a *= quad.cornerAlpha[i];
        into.push_back({quad.corners[i], quad.uv[i], Pack(color)});
    }
}

// Needs a quad with a picture. On false nothing has been added, and Upload then adds the quad
// whole.
bool InterfacePass::AddTiled(const Quad2D& quad, TextureCache& textures) {
    const Image2D& image = *quad.image;
    if (image.width < kTiledPictureTexels || image.height < kTiledPictureTexels) {
        return false;
    }
    // An upright quad of one alpha showing the whole picture, the picture's u along its x and v
    // along its y.
    const Vec2* c = quad.corners;
    const Vec2* uv = quad.uv;
    // Exact 0 or 1 at the ends means the whole picture is shown, though it may be mirrored either
    // way.
    const auto unit = [](float t) { return t == 0 || t == 1; };
    const bool upright = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x &&
                         uv[0] == Vec2(uv[3].x, uv[0].y) && uv[1] == Vec2(uv[1].x, uv[0].y) &&
                         uv[2] == Vec2(uv[1].x, uv[3].y) && unit(uv[0].x) && unit(uv[1].x) && unit(uv[0].y) &&
                         unit(uv[3].y) && uv[0].x != uv[1].x && uv[0].y != uv[3].y;
    const float* alpha = quad.cornerAlpha;
    if (!upright || alpha[0] != 1 || alpha[1] != 1 || alpha[2] != 1 || alpha[3] != 1) {
        return false;
    }
    const PictureTiles& tiles = textures.TilesOf(image);
    // A tint with alpha below 1 lets the world through even the opaque tiles, so such a quad hides
    // nothing. With no clear tile to leave out either, splitting would gain nothing.
    const bool hides = quad.color.a >= 1 && tiles.Any(PictureTiles::Opaque);
    if (!tiles.Any(PictureTiles::Clear) && !hides) {
        return false;
    }
    // Maps a texel column to screen x through the quad's own u range, so mirrored pictures work
    // too. For a picture 256 wide on x 100 to 612, texel 64 has u 0.25 and lands at 228, or at 484
    // if u runs from 1 to 0.
    const auto xAt = [&](int texel) {
        const float u = static_cast<float>(texel) / static_cast<float>(image.width);
        return c[0].x + (u - uv[0].x) / (uv[1].x - uv[0].x) * (c[1].x - c[0].x);
    };
    const auto yAt = [&](int texel) {
        const float v = static_cast<float>(texel) / static_cast<float>(image.height);
        return c[0].y + (v - uv[0].y) / (uv[3].y - uv[0].y) * (c[3].y - c[0].y);
    };
    // Adds, row by row, a quad over each run of the tiles that `wanted` picks.
    const auto addRuns = [&](std::vector<QuadVertex>& into, const auto& wanted) {
        constexpr int kSide = PictureTiles::kTexels;
        for (int row = 0; row < tiles.rows; ++row) {
            const int top = row * kSide;
            // The last row of tiles may be cut short by the picture's edge; the last column is
            // clamped likewise below.
            const int bottom = std::min(top + kSide, image.height);
            for (int column = 0; column < tiles.columns;) {
                if (!wanted(tiles.At(column, row))) {
                    ++column;
                    continue;
                }
                // Neighbouring tiles that qualify become one quad, which keeps the vertex count
                // down. `column` ends on the first tile after the run.
                const int start = column;
                while (column < tiles.columns && wanted(tiles.At(column, row))) {
                    ++column;
                }
                const int left = start * kSide;
                const int right = std::min(column * kSide, image.width);
                const float u0 = static_cast<float>(left) / static_cast<float>(image.width);
                const float u1 = static_cast<float>(right) / static_cast<float>(image.width);
                // `bottom` is the larger texel row, so v0 is the larger v. yAt places both edges
                // by the same rule, which keeps each part where the whole quad would show it.
                const float v0 = static_cast<float>(bottom) / static_cast<float>(image.height);
                const float v1 = static_cast<float>(top) / static_cast<float>(image.height);
                Quad2D part;
                part.color = quad.color;
                part.corners[0] = {xAt(left), yAt(bottom)};
                part.corners[1] = {xAt(right), yAt(bottom)};
                part.corners[2] = {xAt(right), yAt(top)};
                part.corners[3] = {xAt(left), yAt(top)};
                part.uv[0] = {u0, v0};
                part.uv[1] = {u1, v0};
                part.uv[2] = {u1, v1};
                part.uv[3] = {u0, v1};
                AddQuad(into, part);
            }
        }
    };
    // An opaque tile goes into both lists: here for its colour, below for its depth. Partly clear
    // tiles stay out of the occluders because the world shows through them.
    addRuns(scratch_, [](PictureTiles::Kind kind) { return kind != PictureTiles::Clear; });
    if (hides) {
        addRuns(occluders_, [](PictureTiles::Kind kind) { return kind == PictureTiles::Opaque; });
    }
    return true;
}

void InterfacePass::Upload(const DrawList2D& list, TextureCache& textures) {
    // Cleared before the early return, so an empty list leaves no parts or occluders from the
    // frame before.
    scratch_.clear();
    occluders_.clear();
    firstPart_.clear();
    if (list.quads.empty() || !plain_.program) {
        return;
    }
    for (const Quad2D& quad : list.quads) {
        // If the second of three quads splits into five runs and the others stay whole, the
        // entries are 0, 1, 6 and, from the push after the loop, 7. A wholly clear picture adds no
        // parts, so its entry equals the next one.
        firstPart_.push_back(scratch_.size() / 4);
        if (quad.PlainOpaque()) {
            AddQuad(occluders_, quad);
        }
        if (quad.image == nullptr || !AddTiled(quad, textures)) {
            AddQuad(scratch_, quad);
        }
    }
    // The closing entry lets Draw read `firstPart_[last]` when a run reaches the end of the list,
    // and is also where the occluders start.
    firstPart_.push_back(scratch_.size() / 4);
    scratch_.insert(scratch_.end(), occluders_.begin(), occluders_.end());
    const size_t parts = scratch_.size() / 4;
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(QuadVertex)),
                 scratch_.data(), GL_STREAM_DRAW);
    // The indices depend only on a quad's position, never on the list, so they are rebuilt only to
    // grow. Doubling keeps that rare: from 100, a need for 130 makes 200, while 500 makes 500.
    // Quad 1 gets 4, 5, 6 and 4, 6, 7.
    if (indexCapacity_ < parts) {
        indexCapacity_ = std::max(parts, indexCapacity_ * 2);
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

int InterfacePass::DrawOccluders(int width, int height) {
    const size_t first = uploadedQuads();
    const size_t count = occluders_.size() / 4;
    if (count == 0) {
        return 0;
    }
    glBindVertexArray(vertexArray_.get());
    glViewport(0, 0, width, height);
    glUseProgram(solid_.program.get());
    glUniform2f(solid_.screenSize, static_cast<float>(width), static_cast<float>(height));
    glUniform1f(solid_.depth, -1.0f);  // the near plane
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // GL writes no depth while the depth test is off, so it must be on here even though only the
    // writing matters.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The offset is in bytes: with 7 visible parts ahead, the occluders start at 7 * 6 * 4 = 168.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Uniform values stay with the program, and Draw uses `solid_` without setting its depth, so
    // it is put back here.
    glUniform1f(solid_.depth, 0.0f);
    glBindVertexArray(0);
    return 1;
}

int InterfacePass::Draw(const DrawList2D& list, size_t first, size_t end, TextureCache& textures, int width,
                        int height) {
    end = std::min(end, list.quads.size());
    if (first >= end || !plain_.program) {
        return 0;
    }
    glBindVertexArray(vertexArray_.get());
    glViewport(0, 0, width, height);
    // The interface must show even where DrawOccluders has written the nearest depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Each program holds its own copy of the uniform, and the runs below switch between them.
    for (const Program* p : {&textured_, &plain_, &solid_}) {
        glUseProgram(p->program.get());
        glUniform2f(p->screenSize, static_cast<float>(width), static_cast<float>(height));
    }
    glActiveTexture(GL_TEXTURE0);

    // Runs of quads of one picture, or of plain colour that is opaque throughout or not.
    const auto opaque = [&](size_t q) { return list.quads[q].PlainOpaque(); };
    int draws = 0;
    while (first < end) {
        const Image2D* image = list.quads[first].image;
        const bool solid = opaque(first);
        size_t last = first + 1;
        // Only neighbours are joined, since reordering would change what overlaps what. Two opaque
        // plain quads, a translucent one and two of the same picture make three draws.
        while (last < end && list.quads[last].image == image && opaque(last) == solid) {
            ++last;
        }
        if (image != nullptr) {
            glUseProgram(textured_.program.get());
            glBindTexture(GL_TEXTURE_2D, textures.ForImage(*image));
        } else {
            glUseProgram(solid ? solid_.program.get() : plain_.program.get());
        }
        if (solid) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
        // List positions become part positions here. With starts 0, 1, 6, 7, drawing the second
        // quad alone takes (6 - 1) * 6 = 30 indices from byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((firstPart_[last] - firstPart_[first]) * 6),
                       GL_UNSIGNED_INT, reinterpret_cast<void*>(firstPart_[first] * 6 * sizeof(uint32_t)));
        ++draws;
        first = last;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return draws;
}

}  // namespace platform::render
