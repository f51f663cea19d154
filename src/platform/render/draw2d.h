#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/fields.h"

namespace platform {
class SceneObject;
}

// The contract between the interface toolkit and the renderer: every frame the interface fills one
// list of screen-space quads, and the renderer draws it on top of the 3D scene in list order.
namespace platform::render {

// A picture in main memory (RGBA, 8 bits a channel, rows from the top). The renderer uploads it on
// first use and again whenever `version` changes. It tells pictures apart by their address, pixel
// buffer, size and version, so a picture made anew where a freed one lived should not reuse that
// one's version with the same size (count versions up from a shared counter, for example).
struct Image2D {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 0;
};

// A quad in pixels, origin at the bottom-left corner of the screen. Corners go bottom-left,
// bottom-right, top-right, top-left; uv (0, 0) is the image's top-left. With no image the quad is
// filled with `color`; with one, the image is multiplied by `color`. `cornerAlpha` scales the
// colour's alpha at each corner, and the alpha runs smoothly between them: a fade drawn as geometry,
// where a picture would cost a texture lookup on every pixel. Any four points make a quad, drawn as
// the triangles (0, 1, 2) and (0, 2, 3); two equal corners make it a triangle.
struct Quad2D {
    Vec2 corners[4];
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Color color;
    const Image2D* image = nullptr;
    float cornerAlpha[4] = {1, 1, 1, 1};

    // Its sides run along the screen's axes.
    bool Upright() const {
        const Vec2* c = corners;
        return (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
               (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
    }
    // Plain colour that hides everything beneath it, so it needs no blending.
    bool PlainOpaque() const {
        return image == nullptr && color.a >= 1 && cornerAlpha[0] >= 1 && cornerAlpha[1] >= 1 &&
               cornerAlpha[2] >= 1 && cornerAlpha[3] >= 1;
    }
};

// Where one interface element was drawn: its rectangle on the screen (the box round its corners, in
// pixels from the bottom left) and the end of its own quads in the list, before its children's. A
// camera that draws into the element draws there in the list's order.
struct DrawnElement {
    const SceneObject* object = nullptr;
    Vec2 min{0};
    Vec2 max{0};
    size_t quadsEnd = 0;
};

// A circle, in pixels from the bottom left, outside which the interface is opaque (a scope's round
// view in its dark surround).
struct RoundView {
    Vec2 centre{0};
    float radius = 0;
};

struct DrawList2D {
    std::vector<Quad2D> quads;
    std::vector<DrawnElement> elements;  // in drawing order
    // Declared by what draws such a surround: the world beneath the interface needs no pixel outside.
    std::optional<RoundView> roundView;
    void Clear() {
        quads.clear();
        elements.clear();
        roundView.reset();
    }
    // The element of that object drawn this frame; none when it was not drawn.
    const DrawnElement* Find(const SceneObject* object) const;
};

// The running game's interface draw list.
DrawList2D& InterfaceDrawList();

}  // namespace platform::render
