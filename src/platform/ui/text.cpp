/*
 * Lays a label out as glyph quads and draws them. Populate checks with PlacedFor whether the
 * stored glyphs still fit; if not, Place shapes the text and looks its glyphs up in the atlas. The
 * stored quads are relative to the rectangle's top-left corner and carry no colour, so moving or
 * recolouring an element needs no new layout.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/glyph_atlas.h"

namespace platform::ui {
namespace {
constexpr int kLargestPixelSize = 512;

// Rounds to whole pixels within 1 to 512: size 32 at scale 1.5 gives 48, and at scale 20 it gives
// 512 instead of 640.
int PixelSizeFor(int fontSize, float pixelScale) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelScale)), 1,
                      kLargestPixelSize);
}
}  // namespace

std::shared_ptr<const ShapedText> Text::Shaped(float width, float pixelScale, float height) const {
    TextStyle style;
    style.font = font;
    style.language = language;
    style.pixelSize = PixelSizeFor(fontSize, pixelScale);
    style.lineSpacing = lineSpacing;
    style.wrapWidth = wrap ? width * pixelScale : 0;
    style.maxHeight = height * pixelScale;
    return ShapeText(text, style);
}

bool Text::PlacedFor(Vec2 size, float pixelScale) const {
    const LayoutKey& k = placedFor_;
    // The flag keeps the default key from matching before the first layout.
    return hasPlaced_ && k.size == size && k.pixelScale == pixelScale && k.fontSize == fontSize &&
           k.alignment == alignment && k.wrap == wrap && k.lineSpacing == lineSpacing &&
           k.atlasGeneration == GlyphAtlas::Get().generation() && k.text == text && k.font == font &&
           k.language == language;
}

void Text::Place(Vec2 size, float pixelScale) {
    GlyphAtlas& atlas = GlyphAtlas::Get();
    // Read before the lookups below; read after them, it would pass off quads made before an atlas
    // change as current.
    const uint64_t generation = atlas.generation();
    const LayoutKey key{text, fontSize,    font, language,   alignment,
                        wrap, lineSpacing, size, pixelScale, generation};
    placed_.clear();
    const std::shared_ptr<const ShapedText> shaped = Shaped(key.size.x, key.pixelScale, key.size.y);
    const int pixelSize = PixelSizeFor(fontSize, key.pixelScale);
    // Shaping works in screen pixels; the rectangle is in element units.
    const float toUnits = 1.0f / key.pixelScale;
    // The anchors are numbered row by row, three to a row: MiddleRight, 5, is column 2 of row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float blockHeight = shaped->height() * toUnits;
    // The block's top from the rectangle's top (element units, y up).
    const float blockTop = row == 0   ? 0
                           : row == 1 ? -(key.size.y - blockHeight) * 0.5f
                                      : -(key.size.y - blockHeight);

    for (size_t l = 0; l < shaped->lines.size(); ++l) {
        const ShapedLine& line = shaped->lines[l];
        // The column counts halves of the free width: a line of 120 in 200 starts at 0, 40 or 80.
        const float left = (key.size.x - line.width * toUnits) * 0.5f * static_cast<float>(column);
        const float baseline =
            blockTop - (shaped->ascent + shaped->lineHeight * static_cast<float>(l)) * toUnits;
        for (const ShapedGlyph& g : line.glyphs) {
            const AtlasGlyph& a = atlas.Find(g.face, g.glyph, pixelSize);
            // Each glyph has its own pen position, so leaving a blank one out does not shift the
            // rest.
            if (a.blank) {
                continue;
            }
            const Vec2 topLeft(left + (g.pen.x + a.offset.x) * toUnits,
                               baseline + (g.pen.y + a.offset.y) * toUnits);
            placed_.push_back({Rect{{topLeft.x, topLeft.y - a.size.y * toUnits},
                                    {topLeft.x + a.size.x * toUnits, topLeft.y}},
                               a.uv});
        }
    }
    // Glyphs found before the atlas grew or started afresh point into the old one: a generation
    // that moved while placing leaves the quads out of date, to be placed again (the drawer tries
    // once more whenever the atlas changed).
    placedFor_ = key;
    hasPlaced_ = true;
}

void Text::Populate(const LaidOutElement& element, DrawContext& context) {
    if (text.empty()) {
        return;
    }
    const Color shownColor = drawColor();
    if (shownColor.a <= 0) {
        return;
    }
    if (!PlacedFor(element.rect.size(), element.pixelScale)) {
        Place(element.rect.size(), element.pixelScale);
    }
    const Vec2 topLeft(element.rect.min.x, element.rect.max.y);
    // Fetched after Place, whose lookups may change the atlas.
    const std::shared_ptr<render::Image2D>& atlasImage = GlyphAtlas::Get().image();
    for (const PlacedGlyph& glyph : placed_) {
        context.AddQuad(element, Rect{glyph.quad.min + topLeft, glyph.quad.max + topLeft}, shownColor,
                        atlasImage, glyph.uv);
    }
}

}  // namespace platform::ui
