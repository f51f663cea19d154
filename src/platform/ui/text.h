#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_shaper.h"

namespace platform::ui {

// Where a text's block of lines sits in its rectangle (templates give the number).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// A label in its colour. Text in any script: fonts fall back per character, right-to-left scripts
// run right to left, and with `wrap` lines break where the language allows to fit the width.
// `fontSize` is in canvas units; glyphs are rasterised at the size they have on screen.
class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 32;
    std::string font = "sans-serif";
    std::string language;  // BCP 47 ("ja", "zh-Hant"): picks the right glyph forms; empty: the system's
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;

    void SetText(std::string value) { text = std::move(value); }
    // The shaped lines for a rectangle of `width` element units shown at `pixelScale`.
    std::shared_ptr<const ShapedText> Shaped(float width, float pixelScale) const;

    void Populate(const LaidOutElement& element, DrawContext& context) override;

    static void Fields(FieldTable<Text>& t) {
        AddGraphicFields(t);
        t.Add("text", &Text::text)
            .Add("fontSize", &Text::fontSize)
            .Add("font", &Text::font)
            .Add("language", &Text::language)
            .Add("alignment", &Text::alignment)
            .Add("wrap", &Text::wrap)
            .Add("lineSpacing", &Text::lineSpacing);
    }
};

}  // namespace platform::ui
