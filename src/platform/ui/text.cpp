#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/glyph_atlas.h"

namespace platform::ui {
namespace {
constexpr int kLargestPixelSize = 512;

int PixelSizeFor(int fontSize, float pixelScale) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelScale)), 1,
                      kLargestPixelSize);
}
}  // namespace

std::shared_ptr<const ShapedText> Text::Shaped(float width, float pixelScale) const {
    TextStyle style;
    style.font = font;
    style.language = language;
    style.pixelSize = PixelSizeFor(fontSize, pixelScale);
    style.lineSpacing = lineSpacing;
    style.wrapWidth = wrap ? width * pixelScale : 0;
    return ShapeText(text, style);
}

void Text::Populate(const LaidOutElement& element, DrawContext& context) {
    if (text.empty()) {
        return;
    }
    const Color shownColor = drawColor();
    if (shownColor.a <= 0) {
        return;
    }
    const Vec2 size = element.rect.size();
    const std::shared_ptr<const ShapedText> shaped = Shaped(size.x, element.pixelScale);
    const int pixelSize = PixelSizeFor(fontSize, element.pixelScale);
    // Shaping works in screen pixels; the rectangle is in element units.
    const float toUnits = 1.0f / element.pixelScale;
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float blockHeight = shaped->height() * toUnits;
    const float blockTop = row == 0   ? element.rect.max.y
                           : row == 1 ? element.rect.max.y - (size.y - blockHeight) * 0.5f
                                      : element.rect.min.y + blockHeight;

    GlyphAtlas& atlas = GlyphAtlas::Get();
    for (size_t l = 0; l < shaped->lines.size(); ++l) {
        const ShapedLine& line = shaped->lines[l];
        const float lineWidth = line.width * toUnits;
        const float left = element.rect.min.x + (size.x - lineWidth) * 0.5f * static_cast<float>(column);
        const float baseline =
            blockTop - (shaped->ascent + shaped->lineHeight * static_cast<float>(l)) * toUnits;
        for (const ShapedGlyph& g : line.glyphs) {
            const AtlasGlyph& a = atlas.Find(g.face, g.glyph, pixelSize);
            if (a.blank) {
                continue;
            }
            const Vec2 topLeft(left + (g.pen.x + a.offset.x) * toUnits,
                               baseline + (g.pen.y + a.offset.y) * toUnits);
            const Rect quad{{topLeft.x, topLeft.y - a.size.y * toUnits},
                            {topLeft.x + a.size.x * toUnits, topLeft.y}};
            context.AddQuad(element, quad, shownColor, atlas.image(), a.uv);
        }
    }
}

}  // namespace platform::ui
