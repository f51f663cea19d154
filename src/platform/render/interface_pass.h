#pragma once

#include <string>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/render/gl_objects.h"
#include "platform/render/texture_cache.h"

namespace platform::render {

// Draws the interface list over the frame in list order with alpha blending; consecutive quads of
// the same picture share one draw call. Quads of plain colour draw with a program that reads no
// texture, and runs of opaque ones without blending: the software rasteriser pays for each lookup and
// each blend on every pixel, and the picture is the same. For the same reason a large picture
// shown whole on an upright quad leaves out its wholly clear tiles (picture_tiles.h), and its opaque
// ones, like opaque quads of plain colour, mark where the world need not be shaded. The list goes to GL once
// a frame and may be drawn in stretches, so that cameras drawing into interface elements draw between them.
class InterfacePass {
  public:
    // Needs a current GL context; an empty `error` means it is ready.
    explicit InterfacePass(std::string& error);

    // Hands the frame's list to GL, with its pictures; call before drawing any of it.
    void Upload(const DrawList2D& list, TextureCache& textures);
    // Draws the quads from `first` up to `end` of the list last uploaded; returns the draw calls made.
    int Draw(const DrawList2D& list, size_t first, size_t end, TextureCache& textures, int width, int height);
    // Writes the nearest depth, and no colour, where the uploaded list's opaque quads of plain colour
    // and opaque tiles of its pictures will hide the world, so that what is drawn there next fails the
    // depth test unshaded; returns the draw calls made.
    int DrawOccluders(int width, int height);
    // The quads last uploaded, clear tiles left out, and those that DrawOccluders draws.
    size_t uploadedQuads() const { return firstPart_.empty() ? 0 : firstPart_.back(); }
    size_t occluderQuads() const { return occluders_.size() / 4; }

  private:
    struct QuadVertex {
        Vec2 position;
        Vec2 uv;
        uint32_t color;
    };

    struct Program {
        gl::Program program;
        GLint screenSize = -1;
        GLint depth = -1;
    };
    // A program for pictures or for plain colour; `solid` for quads of one colour throughout, which
    // then passes on as one value rather than interpolated on every pixel.
    static bool MakeProgram(Program& program, bool textured, bool solid, std::string& error);
    static void AddQuad(std::vector<QuadVertex>& into, const Quad2D& quad);
    // Adds the parts of a quad's picture that are not clear, and its opaque parts to the occluders,
    // if it is worth it; false if not.
    bool AddTiled(const Quad2D& quad, TextureCache& textures);

    Program textured_;
    Program plain_;
    Program solid_;  // plain and opaque quads, and the occluders
    gl::VertexArray vertexArray_;
    gl::Buffer vertices_;
    gl::Buffer indices_;
    size_t indexCapacity_ = 0;
    std::vector<QuadVertex> scratch_;
    std::vector<QuadVertex> occluders_;
    std::vector<size_t> firstPart_;  // per quad of the list, its first quad on the GPU, and the end
};

}  // namespace platform::render
