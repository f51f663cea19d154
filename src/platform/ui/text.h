#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// run right to left, and with `wrap` lines break where the language allows to fit the width (a
// word too long for a line breaks between characters). Lines that would run below the rectangle
// are left out, the last one shown ending in an ellipsis. `fontSize` is in canvas units; glyphs are
// rasterised at the size they have on screen. A text is laid out when it, its style or its
// rectangle's size changes, not every frame.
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
    // The shaped lines for a rectangle of `width` by `height` element units (0: any height) shown
    // at `pixelScale`.
    std::shared_ptr<const ShapedText> Shaped(float width, float pixelScale, float height = 0) const;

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

  private:
    // A glyph's quad from the block's top-left corner, in element units, and its part of the atlas.
    struct PlacedGlyph {
        Rect quad;
        Rect uv;
    };
    // What the glyphs were placed for; any change lays the text out again.
    struct LayoutKey {
        std::string text;
        int fontSize = 0;
        std::string font;
        std::string language;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = true;
        float lineSpacing = 1;
        Vec2 size{0};
        float pixelScale = 0;
        uint64_t atlasGeneration = 0;
    };
    bool PlacedFor(Vec2 size, float pixelScale) const;
    void Place(Vec2 size, float pixelScale);

    LayoutKey placedFor_;
    std::vector<PlacedGlyph> placed_;
    bool hasPlaced_ = false;
};

}  // namespace platform::ui
