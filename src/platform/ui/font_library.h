#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/frame/process_wide.h"

// The fonts of the interface (inside the toolkit only): fontconfig finds the font for a family and
// language and the fallback fonts for characters the first one lacks; FreeType opens and
// rasterises them; HarfBuzz shapes with them.
namespace platform::ui {

using FaceId = int;

// A glyph's coverage bitmap (one byte a pixel, rows from the top) and where it sits relative to
// the pen on the baseline (left, and top above the baseline), in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

struct LineMetrics {
    float ascent = 0;
    float descent = 0;  // positive, below the baseline
    float height = 0;
};

// The process's fonts: opened once, shared by every run.
class FontLibrary : public ProcessWide<FontLibrary> {
  public:
    ~FontLibrary();

    // The font that shows `codepoint` for this family and language: the best match when it has the
    // character, else the first fallback that has it; the best match when no font has it.
    FaceId FaceFor(char32_t codepoint, const std::string& family, const std::string& language);
    FaceId PrimaryFace(const std::string& family, const std::string& language);
    bool HasGlyph(FaceId face, char32_t codepoint);

    // The HarfBuzz font of `face` set to `pixelSize`.
    hb_font_t* ShapingFont(FaceId face, int pixelSize);
    LineMetrics Metrics(FaceId face, int pixelSize);
    GlyphBitmap Rasterise(FaceId face, uint32_t glyph, int pixelSize);

  private:
    friend class ProcessWide<FontLibrary>;
    FontLibrary();
    struct Candidate {
        std::string file;
        int index = 0;
        FcCharSet* charset = nullptr;
    };
    struct Chain {
        std::vector<Candidate> candidates;
        std::unordered_map<char32_t, FaceId> byCodepoint;
    };
    struct Face {
        FT_Face face = nullptr;
        hb_font_t* font = nullptr;
        int pixelSize = 0;
    };
    Chain& ChainFor(const std::string& family, const std::string& language);
    FaceId Open(const Candidate& candidate);
    void UseSize(Face& face, int pixelSize);

    FT_Library library_ = nullptr;
    std::map<std::string, Chain> chains_;
    std::map<std::pair<std::string, int>, FaceId> opened_;
    std::vector<Face> faces_;
};

// A BCP 47 language tag ("zh-Hant", "ar", "pt_BR") as fontconfig names languages ("zh-tw").
std::string FontconfigLanguage(const std::string& tag);

}  // namespace platform::ui
