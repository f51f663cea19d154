#pragma once

#include <vector>

#include "platform/render/draw2d.h"

namespace platform::render {

// Which parts of a picture are wholly see-through, on a grid of square tiles: a tile is clear when
// every texel in it, and every texel next to it (which linear filtering reads at its edge), has
// alpha 0. Drawn with alpha blending, a clear tile changes no pixel, so the interface leaves such
// tiles of a large picture (the inside of a scope's ring) out instead of blending them.
struct ClearTiles {
    static constexpr int kTexels =
        32;  // the side of a tile; those at the right and top edges may be narrower

    int columns = 0;
    int rows = 0;  // counted from the picture's top row, as its texels are
    std::vector<bool> clear;

    bool Clear(int column, int row) const { return clear[static_cast<size_t>(row * columns + column)]; }
    bool any() const;
};

ClearTiles FindClearTiles(const Image2D& image);

}  // namespace platform::render
