#include "platform/render/clear_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/render/render_fixture.h"

namespace platform::render::testing_support {
namespace {

// A clear picture of the given size with the listed texels (x, y from the top left) opaque.
Image2D ClearPicture(int width, int height, std::initializer_list<std::pair<int, int>> opaque) {
    Image2D image{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height) * 4, 0), 1};
    for (const auto& [x, y] : opaque) {
        image.rgba[(static_cast<size_t>(y * width + x)) * 4 + 3] = 1;
    }
    return image;
}

TEST(ClearTilesTest, ATexelThatShowsSpoilsItsTileAndTheTilesThatFilteringReadsItFrom) {
    struct Case {
        int x, y;
        std::vector<bool> clear;  // 3 x 2 tiles, rows from the top
    };
    const std::vector<Case> cases = {
        {32, 10, {false, false, true, true, true, true}},    // at a tile's left edge
        {40, 10, {true, false, true, true, true, true}},     // inside a tile
        {64, 31, {true, false, false, true, false, false}},  // at a corner of four tiles
        {95, 63, {true, true, true, true, true, false}},     // the last texel
    };
    for (const Case& c : cases) {
        const ClearTiles tiles = FindClearTiles(ClearPicture(96, 64, {{c.x, c.y}}));
        ASSERT_EQ(tiles.columns, 3);
        ASSERT_EQ(tiles.rows, 2);
        EXPECT_EQ(tiles.clear, c.clear) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(FindClearTiles(ClearPicture(40, 40, {{31, 31}})).any());  // beside all four tiles
    const ClearTiles narrow = FindClearTiles(ClearPicture(40, 40, {}));    // the edge tiles are 8 texels wide
    EXPECT_EQ(narrow.columns, 2);
    EXPECT_TRUE(std::all_of(narrow.clear.begin(), narrow.clear.end(), [](bool b) { return b; }));
}

class ClearTilesPictureTest : public RenderTest {};

// A ring drawn over the whole screen: its clear inside is left out, and the picture is the same as
// with the whole quad drawn (listed from another corner, the same quad is drawn whole).
TEST_F(ClearTilesPictureTest, ALargePictureLeavesOutItsClearTilesAndLooksTheSame) {
    Image2D ring = ClearPicture(160, 160, {});
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            const int dx = x - 80;
            const int dy = y - 80;
            if (dx * dx + dy * dy > 70 * 70) {
                std::memcpy(&ring.rgba[static_cast<size_t>(y * 160 + x) * 4], "\x10\x20\x30\xff", 4);
            } else if (dx * dx + dy * dy > 60 * 60) {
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
    Keep(tiled, "clear_tiles_ring");

    std::rotate(std::begin(quad.corners), std::begin(quad.corners) + 1, std::end(quad.corners));
    std::rotate(std::begin(quad.uv), std::begin(quad.uv) + 1, std::end(quad.uv));
    InterfaceDrawList().quads = {quad};
    const Pixels whole = Draw();
    EXPECT_EQ(renderer_->stats().interfaceQuads, 1);
    EXPECT_GT(tiledQuads, 1);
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
