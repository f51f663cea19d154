#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/draw2d.h"

namespace platform::render {

// What a picture is made of, on a grid of square tiles: a tile is clear when every texel in it, and
// every texel next to it (which linear filtering reads at its edge), has alpha 0, and opaque when all
// those have alpha 1. Drawn with alpha blending, a clear tile changes no pixel, so the interface
// leaves such tiles of a large picture out (the inside of a scope's ring); an opaque one hides what
// lies under it, so the world need not be shaded there (its black corners).
struct PictureTiles {
    static constexpr int kTexels =
        32;  // the side of a tile; those at the right and top edges may be narrower
    enum Kind : uint8_t { Mixed, Clear, Opaque };

    int columns = 0;
    int rows = 0;  // counted from the picture's top row, as its texels are
    std::vector<Kind> kinds;

    Kind At(int column, int row) const { return kinds[static_cast<size_t>(row * columns + column)]; }
    bool Any(Kind kind) const;
};

PictureTiles FindPictureTiles(const Image2D& image);

}  // namespace platform::render
