/*
 * Picks a font file for a character, opens it once and serves its shaping font, line metrics and
 * glyph bitmaps under an integer id. A request goes from family and language to a cached, ordered
 * candidate list, then to a candidate whose character set holds the codepoint, and only then to an
 * open file. Ids index a list that only grows, so they stay valid; -1 stands for no usable font. A
 * face has one current size, shared by shaping, metrics and rasterising.
 */
#include "platform/ui/font_library.h"

#include <hb-ft.h>

#include <algorithm>
#include <cctype>

#include "platform/log/log.h"

namespace platform::ui {

// Lower case and '-' come first, so "pt_BR" gives "pt-br". For Chinese with a script only the
// prefix counts: "zh_Hant_HK" gives "zh-tw".
std::string FontconfigLanguage(const std::string& tag) {
    std::string lower;
    for (char c : tag) {
        lower += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower.starts_with("zh-hans")) {
        return "zh-cn";
    }
    if (lower.starts_with("zh-hant")) {
        return "zh-tw";
    }
    return lower;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) {
        log::Error("FreeType does not start: no text can be drawn");
        library_ = nullptr;
    }
    if (FcInit() == FcFalse) {
        log::Error("fontconfig does not start: no fonts can be found");
    }
}

FontLibrary::~FontLibrary() {
    for (Face& f : faces_) {
        // The HarfBuzz font holds its own reference to the face, so both are released, and before
        // the library that owns the faces.
        hb_font_destroy(f.font);
        FT_Done_Face(f.face);
    }
    for (auto& [key, chain] : chains_) {
        for (Candidate& c : chain.candidates) {
            FcCharSetDestroy(c.charset);
        }
    }
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

FontLibrary::Chain& FontLibrary::ChainFor(const std::string& family, const std::string& language) {
    const std::string key = family + '\n' + language;
    if (auto it = chains_.find(key); it != chains_.end()) {
        return it->second;
    }
    // Stored before the search, so an empty result is cached too and logged once per pair. Map
    // references survive later insertions, so the returned one stays good.
    Chain& chain = chains_[key];
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
    if (!language.empty()) {
        const std::string fcLanguage = FontconfigLanguage(language);
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(fcLanguage.c_str()));
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The coverage set is taken and freed here: left to fontconfig it is not freed.
    FcCharSet* coverage = nullptr;
    // FcTrue leaves out fonts that add no characters to those before them.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, &coverage, &result);
    if (coverage != nullptr) {
        FcCharSetDestroy(coverage);
    }
    for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        int index = 0;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) {
            continue;
        }
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        // The name and character set belong to the font set destroyed below, so the chain takes a
        // string copy and its own charset reference.
        chain.candidates.push_back({reinterpret_cast<const char*>(file), index, FcCharSetCopy(charset)});
    }
    if (sorted != nullptr) {
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    if (chain.candidates.empty()) {
        log::Error("No font found for '{}' ({}): texts cannot be drawn", family, language);
    }
    return chain;
}

FaceId FontLibrary::Open(const Candidate& candidate) {
    const auto key = std::make_pair(candidate.file, candidate.index);
    if (auto it = opened_.find(key); it != opened_.end()) {
        return it->second;
    }
    FT_Face face = nullptr;
    if (library_ == nullptr || FT_New_Face(library_, candidate.file.c_str(), candidate.index, &face) != 0) {
        log::Error("The font '{}' does not open", candidate.file);
        // A failure is remembered as -1, so a file that does not open is tried and logged once.
        opened_[key] = -1;
        return -1;
    }
    faces_.push_back({face, hb_ft_font_create_referenced(face), 0});
    const FaceId id = static_cast<FaceId>(faces_.size()) - 1;
    opened_[key] = id;
    return id;
}

FaceId FontLibrary::FaceFor(char32_t codepoint, const std::string& family, const std::string& language) {
    Chain& chain = ChainFor(family, language);
    if (auto it = chain.byCodepoint.find(codepoint); it != chain.byCodepoint.end()) {
        return it->second;
    }
    FaceId found = -1;
    // A candidate that has the character but does not open is passed over for the next one.
    for (const Candidate& c : chain.candidates) {
        if (FcCharSetHasChar(c.charset, codepoint) == FcTrue) {
            found = Open(c);
            if (found >= 0) {
                break;
            }
        }
    }
    if (found < 0 && !chain.candidates.empty()) {
        found = Open(chain.candidates.front());
    }
    chain.byCodepoint[codepoint] = found;
    return found;
}

FaceId FontLibrary::PrimaryFace(const std::string& family, const std::string& language) {
    Chain& chain = ChainFor(family, language);
    return chain.candidates.empty() ? -1 : Open(chain.candidates.front());
}

// Glyph index 0 means the font lacks the character, so a face that FaceFor gave as a last resort
// can answer false here.
bool FontLibrary::HasGlyph(FaceId face, char32_t codepoint) {
    return face >= 0 && FT_Get_Char_Index(faces_[static_cast<size_t>(face)].face, codepoint) != 0;
}

// HarfBuzz keeps the face's scale, so it must be told after a change of size; an unchanged size
// skips both calls.
void FontLibrary::UseSize(Face& face, int pixelSize) {
    if (face.pixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize));
        hb_ft_font_changed(face.font);
        face.pixelSize = pixelSize;
    }
}

// The font is shared: asking for the same face at another size changes it, so shape before the
// next request. The id must not be negative.
hb_font_t* FontLibrary::ShapingFont(FaceId face, int pixelSize) {
    Face& f = faces_[static_cast<size_t>(face)];
    UseSize(f, pixelSize);
    return f.font;
}

LineMetrics FontLibrary::Metrics(FaceId face, int pixelSize) {
    if (face < 0) {
        const float size = static_cast<float>(pixelSize);
        // With no font, 20 pixels give 16 up, 4 down and 24 a line.
        return {size * 0.8f, size * 0.2f, size * 1.2f};
    }
    Face& f = faces_[static_cast<size_t>(face)];
    UseSize(f, pixelSize);
    const FT_Size_Metrics& m = f.face->size->metrics;
    // FreeType counts in 1/64 pixel with the descender negative: 1216 gives 19, -320 gives 5.
    return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(-m.descender) / 64.0f,
            static_cast<float>(m.height) / 64.0f};
}

GlyphBitmap FontLibrary::Rasterise(FaceId face, uint32_t glyph, int pixelSize) {
    GlyphBitmap out;
    if (face < 0) {
        return out;
    }
    Face& f = faces_[static_cast<size_t>(face)];
    UseSize(f, pixelSize);
    if (FT_Load_Glyph(f.face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return out;
    }
    const FT_Bitmap& bitmap = f.face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return out;
    }
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = f.face->glyph->bitmap_left;
    out.top = f.face->glyph->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // Source rows are pitch bytes apart, padding included, while the copy is packed: with
        // width 5 and pitch 8, row 2 goes from byte 16 to byte 10. The next glyph load reuses
        // FreeType's buffer, hence the copy.
        const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy(src, src + out.width, out.coverage.begin() + static_cast<ptrdiff_t>(row) * out.width);
    }
    return out;
}

}  // namespace platform::ui
