#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

// Turning text into positioned glyphs: fonts with fallback per character, right-to-left runs
// reordered for display (Arabic joined by shaping), line breaks where the language allows them,
// and between characters inside a word too long for a line of its own.
namespace platform::ui {

struct TextStyle {
    std::string font = "sans-serif";  // a fontconfig family or pattern
    std::string language;             // a BCP 47 tag ("ja", "zh-Hant"); empty: the system's
    int pixelSize = 16;
    float lineSpacing = 1;
    float wrapWidth = 0;  // pixels; 0 or less: lines break only at line feeds
    // Pixels; above 0, the lines that would pass this height are left out and the last line kept
    // ends in an ellipsis, so a text never runs out of its rectangle.
    float maxHeight = 0;
};

struct ShapedGlyph {
    int face = -1;
    uint32_t glyph = 0;
    Vec2 pen{0};  // on the line's baseline, from the line's left end, pixels, y up
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;
    float width = 0;
    int32_t textEnd = 0;  // where the line ends in the text, in UTF-16 units
};

struct ShapedText {
    std::vector<ShapedLine> lines;
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
    // Visible characters that no font has a glyph for (they show the missing-glyph box).
    int missingGlyphs = 0;
    // Lines were left out to keep within the style's height.
    bool truncated = false;

    float width() const;
    float height() const;
};

// Shapes `text` (UTF-8); results are kept, so shaping the same text and style again is cheap.
std::shared_ptr<const ShapedText> ShapeText(std::string_view text, const TextStyle& style);

}  // namespace platform::ui
