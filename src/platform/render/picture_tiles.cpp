/*
 * Sorts a picture's tiles by two flags gathered in one pass over its texels: some alpha above 0,
 * and some below 255. Kinds are settled only after the whole pass, since texels of the next tiles
 * also count towards a tile.
 */
#include "platform/render/picture_tiles.h"

#include <algorithm>

namespace platform::render {

bool PictureTiles::Any(Kind kind) const {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

PictureTiles FindPictureTiles(const Image2D& image) {
    PictureTiles tiles;
    // Too few bytes for the size, at four per texel, gives the same empty grid as no size: Any
    // then finds nothing, and At has no valid index.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return tiles;
    }
    // Rounded up so that a leftover strip gets a tile: a width of 70 gives (70 + 31) / 32 = 3
    // columns, the last 6 texels wide.
    tiles.columns = (image.width + PictureTiles::kTexels - 1) / PictureTiles::kTexels;
    tiles.rows = (image.height + PictureTiles::kTexels - 1) / PictureTiles::kTexels;
    const size_t count = static_cast<size_t>(tiles.columns * tiles.rows);
    std::vector<bool> seen[2] = {std::vector<bool>(count), std::vector<bool>(count)};  // some alpha > 0, < 1
    // Every texel counts for its own tile and those of its neighbours.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t alpha = image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                              static_cast<size_t>(x)) *
                                                 4 +
                                             3];
            // Clamped to the picture, so the indices stay within the grid. Texels 31 and 32 each
            // reach columns 0 and 1; texel 33 reaches only column 1.
            const int lowColumn = std::max(x - 1, 0) / PictureTiles::kTexels;
            const int highColumn = std::min(x + 1, image.width - 1) / PictureTiles::kTexels;
            const int lowRow = std::max(y - 1, 0) / PictureTiles::kTexels;
            const int highRow = std::min(y + 1, image.height - 1) / PictureTiles::kTexels;
            for (int row = lowRow; row <= highRow; ++row) {
                for (int column = lowColumn; column <= highColumn; ++column) {
                    const size_t tile = static_cast<size_t>(row * tiles.columns + column);
                    if (alpha > 0) {
                        seen[0][tile] = true;
                    }
                    // Not an else: an alpha of 128 sets both flags, which makes the tile mixed.
                    if (alpha < 255) {
                        seen[1][tile] = true;
                    }
                }
            }
        }
    }
    tiles.kinds.resize(count);
    for (size_t tile = 0; tile < count; ++tile) {
        // Each tile holds at least one texel, so at least one flag is set.
        tiles.kinds[tile] = !seen[0][tile]   ? PictureTiles::Clear
                            : !seen[1][tile] ? PictureTiles::Opaque
                                             : PictureTiles::Mixed;
    }
    return tiles;
}

}  // namespace platform::render
