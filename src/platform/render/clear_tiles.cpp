/*
 * Finds the tiles of a picture that can be left out when it is drawn. All tiles start as clear,
 * and one pass over the texels strikes out those that a visible texel lies in or touches.
 */
#include "platform/render/clear_tiles.h"

#include <algorithm>

namespace platform::render {

bool ClearTiles::any() const {
    return std::find(clear.begin(), clear.end(), true) != clear.end();
}

ClearTiles FindClearTiles(const Image2D& image) {
    ClearTiles tiles;
    // A picture with no size or too few bytes gets an empty grid, for which `any` returns false.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return tiles;
    }
    // Rounded up so that a partial tile counts: a width of 70 gives (70 + 31) / 32 = 3 columns.
    tiles.columns = (image.width + ClearTiles::kTexels - 1) / ClearTiles::kTexels;
    tiles.rows = (image.height + ClearTiles::kTexels - 1) / ClearTiles::kTexels;
    tiles.clear.assign(static_cast<size_t>(tiles.columns * tiles.rows), true);
    // Every texel that is not clear spoils its own tile and those of its neighbours.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                            static_cast<size_t>(x)) *
                               4 +
                           3] == 0) {
                continue;
            }
            // A texel at x = 32 spoils columns 31 / 32 = 0 and 33 / 32 = 1; the clamps keep border
            // texels inside the grid.
            const int lowColumn = std::max(x - 1, 0) / ClearTiles::kTexels;
            const int highColumn = std::min(x + 1, image.width - 1) / ClearTiles::kTexels;
            const int lowRow = std::max(y - 1, 0) / ClearTiles::kTexels;
            const int highRow = std::min(y + 1, image.height - 1) / ClearTiles::kTexels;
            for (int row = lowRow; row <= highRow; ++row) {
                for (int column = lowColumn; column <= highColumn; ++column) {
                    tiles.clear[static_cast<size_t>(row * tiles.columns + column)] = false;
                }
            }
        }
    }
    return tiles;
}

}  // namespace platform::render
