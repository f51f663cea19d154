#include "platform/render/picture_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/render/render_fixture.h"

namespace platform::render::testing_support {
namespace {

// A picture of the given size, clear but for the listed texels (x, y from the top left) and alpha.
Image2D Picture(int width, int height, std::initializer_list<std::pair<int, int>> shown, uint8_t alpha = 1,
                uint8_t background = 0) {
    Image2D image{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height) * 4, 0), 1};
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = background;
    }
    for (const auto& [x, y] : shown) {
        image.rgba[(static_cast<size_t>(y * width + x)) * 4 + 3] = alpha;
    }
    return image;
}

TEST(PictureTilesTest, ATexelSpoilsItsTileAndTheTilesThatFilteringReadsItFrom) {
    constexpr auto C = PictureTiles::Clear;
    constexpr auto O = PictureTiles::Opaque;
    constexpr auto M = PictureTiles::Mixed;
    struct Case {
        int x, y;
        uint8_t alpha, background;
        std::vector<PictureTiles::Kind> kinds;  // 3 x 2 tiles, rows from the top
    };
    const std::vector<Case> cases = {
        {32, 10, 1, 0, {M, M, C, C, C, C}},      // at a tile's left edge
        {40, 10, 1, 0, {C, M, C, C, C, C}},      // inside a tile
        {64, 31, 255, 0, {C, M, M, C, M, M}},    // at a corner of four tiles
        {95, 63, 1, 0, {C, C, C, C, C, M}},      // the last texel
        {40, 10, 254, 255, {O, M, O, O, O, O}},  // a translucent texel in an opaque picture
        {40, 10, 0, 255, {O, M, O, O, O, O}},    // a hole in it
    };
    for (const Case& c : cases) {
        const PictureTiles tiles = FindPictureTiles(Picture(96, 64, {{c.x, c.y}}, c.alpha, c.background));
        ASSERT_EQ(tiles.columns, 3);
        ASSERT_EQ(tiles.rows, 2);
        EXPECT_EQ(tiles.kinds, c.kinds) << c.x << ", " << c.y;
    }
    const PictureTiles spoilt = FindPictureTiles(Picture(40, 40, {{31, 31}}));  // beside all four tiles
    EXPECT_FALSE(spoilt.Any(PictureTiles::Clear));
    const PictureTiles narrow = FindPictureTiles(Picture(40, 40, {}));  // the edge tiles are 8 texels wide
    EXPECT_EQ(narrow.columns, 2);
    EXPECT_EQ(narrow.kinds, std::vector<PictureTiles::Kind>(4, C));
}

class PictureTilesPictureTest : public RenderTest {};

// A ring drawn over the whole screen: its clear inside is left out, its opaque corners keep the world
// from being shaded, and the picture is the same as with the whole quad drawn (listed from another
// corner, the same quad is drawn whole).
TEST_F(PictureTilesPictureTest, ALargePictureIsDrawnInTilesAndLooksTheSame) {
    Image2D ring = Picture(160, 160, {});
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            const int dx = x - 80;
            const int dy = y - 80;
            if (dx * dx + dy * dy > 55 * 55) {
                std::memcpy(&ring.rgba[static_cast<size_t>(y * 160 + x) * 4], "\x10\x20\x30\xff", 4);
            } else if (dx * dx + dy * dy > 45 * 45) {
                std::memcpy(&ring.rgba[static_cast<size_t>(y * 160 + x) * 4], "\x00\x00\x00\x80", 4);
            }
        }
    }
    Quad2D quad;
    quad.corners[0] = {0, 0};
    quad.corners[1] = {kWidth, 0};
    quad.corners[2] = {kWidth, kHeight};
    quad.corners[3] = {0, kHeight};
    quad.color = {1, 1, 1, 1};
    quad.image = &ring;
    InterfaceDrawList().quads = {quad};
    const Pixels tiled = Draw();
    const int tiledQuads = renderer_->stats().interfaceQuads;
    const int occluders = renderer_->stats().occluderQuads;
    Keep(tiled, "picture_tiles_ring");

    std::rotate(std::begin(quad.corners), std::begin(quad.corners) + 1, std::end(quad.corners));
    std::rotate(std::begin(quad.uv), std::begin(quad.uv) + 1, std::end(quad.uv));
    InterfaceDrawList().quads = {quad};
    const Pixels whole = Draw();
    EXPECT_EQ(renderer_->stats().interfaceQuads, 1);
    EXPECT_EQ(renderer_->stats().occluderQuads, 0);
    EXPECT_GT(tiledQuads, 1);
    EXPECT_GT(occluders, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Texture coordinates worked out over a part rather than the whole may round apart.
                ASSERT_NEAR(tiled.At(x, y)[c], whole.At(x, y)[c], 1) << x << ", " << y;
            }
        }
    }
    EXPECT_TRUE(Near(tiled.At(1, 1), {0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}, 2));  // the corner
    EXPECT_GT(CountNear(tiled, kRed), 100);  // the box shows through the clear middle
}

}  // namespace
}  // namespace platform::render::testing_support
