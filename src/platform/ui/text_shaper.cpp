/*
 * Turns UTF-8 text into lines of positioned glyphs with ICU and HarfBuzz and keeps the results in
 * a store for the process. ShapeText looks up style and text there; on a miss the text becomes
 * UTF-16, is split at line feeds, and a ParagraphShaper per paragraph appends lines to one
 * ShapedText. Within a paragraph, fonts, scripts and direction levels per code unit come first,
 * then line ends, then glyphs, each stage reading what the one before left. If a height limit
 * leaves lines out, Truncate shapes shorter prefixes until one fits with its ellipsis.
 */
#include "platform/ui/text_shaper.h"

#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/frame/process_wide.h"
#include "platform/log/log.h"
#include "platform/ui/font_library.h"

namespace platform::ui {

float ShapedText::width() const {
    float w = 0;
    for (const ShapedLine& line : lines) {
        w = std::max(w, line.width);
    }
    return w;
}

// Only the distances between baselines use lineHeight; the outer edges use ascent and descent.
// Three lines with lineHeight 20, ascent 15 and descent 5 give 20 * 2 + 15 + 5 = 60. LinesWithin
// inverts this formula, so the two must change together.
float ShapedText::height() const {
    return lines.empty() ? 0 : lineHeight * static_cast<float>(lines.size() - 1) + ascent + descent;
}

namespace {

// A stretch of one paragraph drawn with one font, in one script and one direction.
struct Run {
    // Half-open range of UTF-16 units, counted from the start of the paragraph and not of the
    // whole text.
    int32_t start = 0;
    int32_t end = 0;
    // Negative when no font was found: such a run yields no glyphs and takes no width.
    FaceId face = -1;
    UScriptCode script = USCRIPT_COMMON;
    // Bidirectional embedding level: odd runs right to left, even left to right.
    UBiDiLevel level = 0;
};

// Characters that attach to or separate others: combining marks, format characters such as the
// zero-width joiner, variation selectors and white space. Analyse still checks that the previous
// font has a glyph for them.
bool FollowsPreviousFont(UChar32 c) {
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
           type == U_FORMAT_CHAR || u_hasBinaryProperty(c, UCHAR_VARIATION_SELECTOR) || u_isUWhiteSpace(c);
}

// Decides what counts towards missingGlyphs: a space or control character without a glyph is no
// loss to the reader.
bool IsVisible(UChar32 c) {
    const int8_t type = u_charType(c);
    return !u_isUWhiteSpace(c) && type != U_CONTROL_CHAR && type != U_FORMAT_CHAR &&
           !u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

class ParagraphShaper {
  public:
    // `offset`: where the paragraph starts in the whole text, for the lines' ends. Lines past
    // `maxLines` in the whole text are not made.
    ParagraphShaper(std::u16string_view text, int32_t offset, size_t maxLines, const TextStyle& style,
                    ShapedText& out)
        : text_(text),
          offset_(offset),
          maxLines_(maxLines),
          style_(style),
          out_(out),
          units_(static_cast<int32_t>(text.size())) {}

    void Shape() {
        if (units_ == 0) {
            // An empty paragraph still makes a line, so blank lines take up height and even an
            // empty text has one line.
            out_.lines.emplace_back().textEnd = offset_;
            return;
        }
        // Must run before LineEnds and EmitLine, since both go through RunsIn, which reads the
        // arrays filled here.
        Analyse();
        int32_t lineStart = 0;
        for (int32_t end : LineEnds()) {
            if (out_.lines.size() >= maxLines_) {
                return;  // past the height the text may take: never drawn
            }
            EmitLine(lineStart, end);
            lineStart = end;
        }
    }

  private:
    void Analyse() {
        faces_.assign(static_cast<size_t>(units_), -1);
        scripts_.assign(static_cast<size_t>(units_), USCRIPT_COMMON);
        // Level 0 is plain left to right, which is what remains if the bidirectional analysis
        // below fails.
        levels_.assign(static_cast<size_t>(units_), 0);

        UErrorCode status = U_ZERO_ERROR;
        UBiDi* bidi = ubidi_openSized(units_, 0, &status);
        // The paragraph's direction comes from its first strongly directional character, and is
        // left to right if it has none.
        ubidi_setPara(bidi, text_.data(), units_, UBIDI_DEFAULT_LTR, nullptr, &status);
        if (U_SUCCESS(status)) {
            const UBiDiLevel* levels = ubidi_getLevels(bidi, &status);
            if (U_SUCCESS(status)) {
                // Copied because the level array belongs to the bidi object, which is closed just
                // below.
                std::copy(levels, levels + units_, levels_.begin());
            }
        }
        ubidi_close(bidi);

        FontLibrary& fonts = FontLibrary::Get();
        FaceId previousFace = -1;
        UScriptCode previousScript = USCRIPT_COMMON;
        for (int32_t i = 0; i < units_;) {
            const int32_t at = i;
            UChar32 c = 0;
            U16_NEXT(text_.data(), i, units_, c);
            // Marks, joiners and spaces stay with the font before them, so clusters are not split.
            const bool staysWithPrevious = previousFace >= 0 && FollowsPreviousFont(c) &&
                                           fonts.HasGlyph(previousFace, static_cast<char32_t>(c));
            const FaceId face = staysWithPrevious
                                    ? previousFace
                                    : fonts.FaceFor(static_cast<char32_t>(c), style_.font, style_.language);
            UErrorCode scriptStatus = U_ZERO_ERROR;
            UScriptCode script = uscript_getScript(c, &scriptStatus);
            // Digits, punctuation and marks belong to no script of their own, so they continue the
            // one before them. In "abc, 12" everything is Latin and stays one run, provided font
            // and level agree too.
            if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED) {
                script = previousScript;
            }
            // A character outside the basic plane takes two code units; writing the same values to
            // both keeps a run from starting inside a surrogate pair.
            for (int32_t u = at; u < i; ++u) {
                faces_[static_cast<size_t>(u)] = face;
                scripts_[static_cast<size_t>(u)] = script;
            }
            previousFace = face;
            previousScript = script;
        }
        // Leading neutral characters take the script of the first letter after them.
        const auto firstReal =
            std::find_if(scripts_.begin(), scripts_.end(), [](UScriptCode s) { return s != USCRIPT_COMMON; });
        // A paragraph of neutral characters only has no such letter and stays USCRIPT_COMMON.
        if (firstReal != scripts_.end()) {
            std::fill(scripts_.begin(), firstReal, *firstReal);
        }
    }

    // Groups neighbouring code units that agree in font, script and level, since HarfBuzz shapes
    // one of each at a time. The runs come in logical order and are clipped to the given range, so
    // a run that crosses a line end is cut there.
    std::vector<Run> RunsIn(int32_t start, int32_t end) const {
        std::vector<Run> runs;
        for (int32_t i = start; i < end; ++i) {
            const auto u = static_cast<size_t>(i);
            if (runs.empty() || runs.back().face != faces_[u] || runs.back().script != scripts_[u] ||
                runs.back().level != levels_[u]) {
                runs.push_back({i, i + 1, faces_[u], scripts_[u], levels_[u]});
            } else {
                runs.back().end = i + 1;
            }
        }
        return runs;
    }

    // Shapes one run; calls `visit(info, position)` for each glyph in display order.
    template <class Visit>
    void ShapeRun(const Run& run, Visit visit) {
        if (run.face < 0) {
            return;
        }
        hb_buffer_t* buffer = hb_buffer_create();
        // The whole paragraph is passed, with the run as a range in it, so that letters at the
        // run's edges can join according to their neighbours. It also makes the cluster values
        // indices into the paragraph, which LineEnds and EmitLine rely on.
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text_.data()), units_,
                            static_cast<unsigned>(run.start), run.end - run.start);
        hb_buffer_set_direction(buffer, (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, hb_script_from_string(uscript_getShortName(run.script), -1));
        hb_buffer_set_language(buffer, style_.language.empty()
                                           ? hb_language_get_default()
                                           : hb_language_from_string(style_.language.c_str(), -1));
        hb_shape(FontLibrary::Get().ShapingFont(run.face, style_.pixelSize), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned g = 0; g < count; ++g) {
            // The arrays belong to the buffer, which is destroyed after the loop, so a visitor
            // must copy what it wants to keep.
            visit(infos[g], positions[g]);
        }
        hb_buffer_destroy(buffer);
    }

    int VisibleCharacters(int32_t start, int32_t end) const {
        int count = 0;
        for (int32_t i = start; i < end;) {
            UChar32 c = 0;
            U16_NEXT(text_.data(), i, end, c);
            count += IsVisible(c) ? 1 : 0;
        }
        return count;
    }

    // Steps back over trailing white space, by whole characters, and returns `start` if there is
    // nothing else. Spaces at a line's end thus neither count towards the wrap width nor get
    // glyphs.
    int32_t TrimmedEnd(int32_t start, int32_t end) const {
        while (end > start) {
            int32_t before = end;
            UChar32 c = 0;
            U16_PREV(text_.data(), start, before, c);
            if (!u_isUWhiteSpace(c)) {
                break;
            }
            end = before;
        }
        return end;
    }

    // Where lines end: at line feeds only, or also where the next word would pass the wrap width.
    std::vector<int32_t> LineEnds() {
        if (style_.wrapWidth <= 0) {
            return {units_};
        }
        // Prefix sums of advances per code unit, measured on the unbroken paragraph.
        std::vector<float> advance(static_cast<size_t>(units_) + 1, 0);
        // Each glyph's advance, in 64ths of a pixel, is booked one place after its cluster, so
        // that after summing, advance[i] is the width of all clusters before i. Advances of 10, 6
        // and 8 pixels give 0, 10, 16, 24, and the width from 1 to 3 is 24 - 10 = 14.
        for (const Run& run : RunsIn(0, units_)) {
            ShapeRun(run, [&](const hb_glyph_info_t& info, const hb_glyph_position_t& position) {
                advance[info.cluster + 1] += static_cast<float>(position.x_advance) / 64.0f;
            });
        }
        for (size_t i = 1; i < advance.size(); ++i) {
            advance[i] += advance[i - 1];
        }
        auto width = [&](int32_t start, int32_t end) {
            return advance[static_cast<size_t>(TrimmedEnd(start, end))] - advance[static_cast<size_t>(start)];
        };

        std::vector<int32_t> ends;
        UErrorCode status = U_ZERO_ERROR;
        const std::string locale = style_.language.empty() ? "" : style_.language;
        UBreakIterator* breaks = ubrk_open(UBRK_LINE, locale.c_str(), text_.data(), units_, &status);
        UBreakIterator* characters = ubrk_open(UBRK_CHARACTER, locale.c_str(), text_.data(), units_, &status);
        // One check covers both iterators, because ICU calls do nothing once the status they
        // receive is a failure. The paragraph then stays on a single line.
        if (U_FAILURE(status)) {
            log::Warning("No line breaking for language '{}': {}", style_.language, u_errorName(status));
            ubrk_close(breaks);
            ubrk_close(characters);
            return {units_};
        }
        int32_t lineStart = 0;
        int32_t lastFit = 0;
        for (int32_t b = ubrk_following(breaks, 0); b != UBRK_DONE; b = ubrk_next(breaks)) {
            // Fills lines greedily. With a wrap width of 100 and words of 60 and 50 pixels parted
            // by a 5 pixel space, the first break fits at 60 and the second gives 115, so the line
            // ends at the first and the next begins with the second word.
            if (width(lineStart, b) > style_.wrapWidth) {
                // Without this test a word too wide at the very start of a line would add an empty
                // line before it.
                if (lastFit > lineStart) {
                    ends.push_back(lastFit);
                    lineStart = lastFit;
                }
                // A word wider than a whole line breaks between characters (never inside one).
                while (width(lineStart, b) > style_.wrapWidth) {
                    // The first character is taken whatever its width, so each pass moves
                    // lineStart forward even if the wrap width is narrower than one character.
                    int32_t cut = ubrk_following(characters, lineStart);
                    for (int32_t next = ubrk_next(characters);
                         next != UBRK_DONE && next < b && width(lineStart, next) <= style_.wrapWidth;
                         next = ubrk_next(characters)) {
                        cut = next;
                    }
                    // Only one character is left before the break: it stays on its line although
                    // it is too wide.
                    if (cut == UBRK_DONE || cut >= b) {
                        break;
                    }
                    ends.push_back(cut);
                    lineStart = cut;
                }
            }
            lastFit = b;
        }
        ubrk_close(breaks);
        ubrk_close(characters);
        // The cuts above all lie before units_, so the ends strictly increase and the last line
        // closes the paragraph.
        ends.push_back(units_);
        return ends;
    }

    // Shapes the line afresh instead of reusing the measurements of LineEnds, so letters at its
    // edges take the forms they need there. Missing glyphs are counted only here, since LineEnds
    // may already have shaped the same text once.
    void EmitLine(int32_t start, int32_t end) {
        ShapedLine& line = out_.lines.emplace_back();
        std::vector<Run> runs = RunsIn(start, TrimmedEnd(start, end));
        std::vector<UBiDiLevel> levels;
        for (const Run& r : runs) {
            levels.push_back(r.level);
        }
        std::vector<int32_t> visualToLogical(runs.size());
        if (!runs.empty()) {
            // Treats each run as one item and yields, for each place from left to right, the run
            // to draw there. Levels 0, 1, 1, 0 give the order 0, 2, 1, 3. Within a run HarfBuzz
            // already returns glyphs in display order.
            ubidi_reorderVisual(levels.data(), static_cast<int32_t>(runs.size()), visualToLogical.data());
        }
        float pen = 0;
        for (int32_t logical : visualToLogical) {
            const Run& run = runs[static_cast<size_t>(logical)];
            if (run.face < 0) {
                out_.missingGlyphs += VisibleCharacters(run.start, run.end);  // no font at all
                continue;
            }
            ShapeRun(run, [&](const hb_glyph_info_t& info, const hb_glyph_position_t& position) {
                // After shaping, `codepoint` holds a glyph index, and 0 is the font's
                // missing-glyph box. It is still added to the line, so the gap shows.
                if (info.codepoint == 0) {
                    UChar32 c = 0;
                    U16_GET(text_.data(), 0, static_cast<int32_t>(info.cluster), units_, c);
                    out_.missingGlyphs += IsVisible(c) ? 1 : 0;
                }
                line.glyphs.push_back({run.face, info.codepoint,
                                       Vec2(pen + static_cast<float>(position.x_offset) / 64.0f,
                                            static_cast<float>(position.y_offset) / 64.0f)});
                pen += static_cast<float>(position.x_advance) / 64.0f;
            });
        }
        line.width = pen;
        // Uses the untrimmed end, so the spaces dropped from drawing still belong to this line and
        // the next starts right after them.
        line.textEnd = offset_ + end;
    }

    std::u16string_view text_;
    int32_t offset_;
    size_t maxLines_;
    // The style, the output and the text are borrowed, so a shaper must not outlive them;
    // ShapeUtf16 uses it as a temporary.
    const TextStyle& style_;
    ShapedText& out_;
    int32_t units_;
    // These three run parallel to text_, with one entry per code unit.
    std::vector<FaceId> faces_;
    std::vector<UScriptCode> scripts_;
    std::vector<UBiDiLevel> levels_;
};

std::u16string ToUtf16(std::string_view text) {
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // This first call only measures. It reports a buffer overflow by design, so the status is
    // reset before the second call, which would otherwise do nothing. Malformed UTF-8 becomes
    // U+FFFD.
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                         &status);
    std::u16string out(static_cast<size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), length, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD,
                         nullptr, &status);
    return out;
}

// The lines of a block at most `height` pixels high (at least one).
size_t LinesWithin(const ShapedText& shaped, float height) {
    if (shaped.lineHeight <= 0) {
        return SIZE_MAX;
    }
    // The first line needs ascent and descent, each further one a lineHeight. For height 65,
    // ascent 15, descent 5 and lineHeight 20 this is floor(45 / 20) = 2, so 3 lines; a height
    // below 20 goes negative and still gives 1.
    const float more = std::floor((height - shaped.ascent - shaped.descent) / shaped.lineHeight);
    return static_cast<size_t>(std::max(0.0f, more)) + 1;
}

// Shapes every paragraph; with a height, stops one line past what fits (which tells that the text
// was too long), so a huge text costs no more than its first lines.
std::shared_ptr<ShapedText> ShapeUtf16(std::u16string_view utf16, const TextStyle& style) {
    auto shaped = std::make_shared<ShapedText>();
    // Line metrics come from the primary font alone, so characters from fallback fonts do not
    // change the line distance.
    const FaceId primary = FontLibrary::Get().PrimaryFace(style.font, style.language);
    const LineMetrics metrics = FontLibrary::Get().Metrics(primary, style.pixelSize);
    shaped->ascent = metrics.ascent;
    shaped->descent = metrics.descent;
    shaped->lineHeight = metrics.height * style.lineSpacing;

    const size_t fits = style.maxHeight > 0 ? LinesWithin(*shaped, style.maxHeight) : SIZE_MAX;
    // Adding 1 to SIZE_MAX would wrap to 0 and allow no lines, hence the separate case.
    const size_t maxLines = fits == SIZE_MAX ? SIZE_MAX : fits + 1;
    size_t start = 0;
    while (true) {
        const size_t feed = utf16.find(u'\n', start);
        const size_t end = feed == std::u16string::npos ? utf16.size() : feed;
        ParagraphShaper(utf16.substr(start, end - start), static_cast<int32_t>(start), maxLines, style,
                        *shaped)
            .Shape();
        // A line feed at the end of the text leads to one more, empty paragraph, so "a\n" has two
        // lines.
        if (feed == std::u16string::npos || shaped->lines.size() >= maxLines) {
            break;
        }
        start = feed + 1;
    }
    return shaped;
}

// The text up to the end of its `lines`-th line, shortened until it fits those lines with an
// ellipsis after it. The longest prefix that fits is found by halving (each try is one shaping).
std::shared_ptr<ShapedText> Truncate(std::u16string_view utf16, const ShapedText& whole, size_t lines,
                                     const TextStyle& style) {
    TextStyle unlimited = style;
    unlimited.maxHeight = 0;
    auto shapedPrefix = [&](int32_t length) {
        std::u16string candidate(utf16.substr(0, static_cast<size_t>(length)));
        // Puts the ellipsis right after the last word. Line feeds are white space too, so blank
        // lines at the end of the prefix go as well.
        while (!candidate.empty() && u_isUWhiteSpace(candidate.back())) {
            candidate.pop_back();
        }
        candidate += u'\u2026';
        return ShapeUtf16(candidate, unlimited);
    };
    // Throughout the search `fits` is a length that fits, starting with the bare ellipsis, and
    // `tooLong` one that does not or lies past the range. With textEnd 10 the bounds start at 0
    // and 11, so the tries begin at 5 and can reach the full 10.
    int32_t fits = 0;
    int32_t tooLong = whole.lines[lines - 1].textEnd + 1;
    while (tooLong - fits > 1) {
        int32_t middle = fits + (tooLong - fits) / 2;
        // The index is valid because the caller passes fewer lines than `whole` has, so text or a
        // line feed follows the last kept line.
        if (U16_IS_TRAIL(utf16[static_cast<size_t>(middle)]) && middle > fits + 1) {
            --middle;  // never between the halves of a surrogate pair
        }
        (shapedPrefix(middle)->lines.size() <= lines ? fits : tooLong) = middle;
    }
    std::shared_ptr<ShapedText> shaped = shapedPrefix(fits);
    shaped->truncated = true;
    return shaped;
}

std::shared_ptr<const ShapedText> Shape(std::string_view text, const TextStyle& style) {
    const std::u16string utf16 = ToUtf16(text);
    std::shared_ptr<ShapedText> shaped = ShapeUtf16(utf16, style);
    if (style.maxHeight > 0) {
        // ShapeUtf16 makes at most one line more than fits, so a greater line count here means
        // that text was left out.
        const size_t lines = LinesWithin(*shaped, style.maxHeight);
        if (lines < shaped->lines.size()) {
            return Truncate(utf16, *shaped, lines, style);
        }
    }
    return shaped;
}

// The process's shaped texts, by font, language, size, spacing, wrap width and text.
struct ShapedTexts : ProcessWide<ShapedTexts> {
    std::unordered_map<std::string, std::shared_ptr<const ShapedText>> byKey;
};

}  // namespace

std::shared_ptr<const ShapedText> ShapeText(std::string_view text, const TextStyle& style) {
    // Texts that change every frame (a timer) would grow the store without end: it is emptied
    // when it gets large.
    auto& cache = ShapedTexts::Get().byKey;
    constexpr size_t kMaxKept = 2048;
    // All fields of TextStyle go into the key, because each can change the result. A field added
    // there must be added here, or texts that differ only in it would share one entry.
    std::string key = style.font;
    key += '\x1f';
    key += style.language;
    key += '\x1f';
    key += std::to_string(style.pixelSize) + ':' + std::to_string(style.lineSpacing) + ':' +
           std::to_string(style.wrapWidth) + ':' + std::to_string(style.maxHeight) + '\x1f';
    key += text;
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    if (cache.size() >= kMaxKept) {
        // Callers that still hold a result keep it alive through their shared pointer; the store
        // only gives up its own share.
        cache.clear();
    }
    auto shaped = Shape(text, style);
    cache.emplace(std::move(key), shaped);
    return shaped;
}

}  // namespace platform::ui
