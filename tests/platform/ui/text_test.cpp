#include <gtest/gtest.h>

#include <set>

#include "platform/ui/text_image.h"
#include "platform/ui/text_shaper.h"

namespace platform::ui {
namespace {

struct Label {
    const char* language;
    const char* text;
};

// The loading label in every language of the game.
constexpr Label kLoadingLabels[] = {
    {"ko", "로딩 중..."},      {"en", "Loading..."},     {"fr", "Chargement..."},  {"es", "Cargando..."},
    {"de", "Wird geladen..."}, {"zh-Hant", "載入中..."}, {"zh-Hans", "加载中..."}, {"ru", "Загрузка..."},
    {"ja", "読み込み中..."},   {"ar", "جارٍ التحميل..."}, {"vi", "Đang tải..."},
};

TEST(TextTest, EveryLoadingLabelHasAGlyphForEveryCharacter) {
    std::vector<std::shared_ptr<render::Image2D>> pictures;
    for (const Label& label : kLoadingLabels) {
        TextStyle style;
        style.language = label.language;
        style.pixelSize = 40;
        const auto shaped = ShapeText(label.text, style);
        EXPECT_EQ(shaped->missingGlyphs, 0) << label.language;
        ASSERT_EQ(shaped->lines.size(), 1u) << label.language;
        EXPECT_GT(shaped->width(), 40.0f) << label.language;
        pictures.push_back(RenderTextImage(label.text, style, {1, 1, 1, 1}));
    }
    // For a look by eye: the labels stacked, white on dark grey, beside the test binary.
    EXPECT_TRUE(WritePng(*StackImages(pictures, {0.15f, 0.15f, 0.15f, 1}), "loading_labels.png"));
}

TEST(TextTest, ACharacterThatNoFontHasCountsAsMissing) {
    TextStyle style;
    EXPECT_EQ(ShapeText("a\U0010FFFDb", style)->missingGlyphs, 1);
}

TEST(TextTest, CharactersNoFirstFontHasComeFromFallbackFonts) {
    TextStyle style;
    style.language = "en";
    const auto shaped = ShapeText("Hi 한국 日本 Ωμέγα", style);
    std::set<int> faces;
    for (const ShapedGlyph& g : shaped->lines.front().glyphs) {
        faces.insert(g.face);
    }
    EXPECT_EQ(shaped->missingGlyphs, 0);
    EXPECT_GE(faces.size(), 2u);
}

TEST(TextTest, ArabicRunsRightToLeftWithJoinedLetters) {
    TextStyle style;
    style.language = "ar";
    style.pixelSize = 32;
    // Three beh letters: initial, medial and final forms, all differing from the lone letter.
    const uint32_t alone = ShapeText("ب", style)->lines.front().glyphs.front().glyph;
    const auto joined = ShapeText("ببب", style);
    ASSERT_EQ(joined->lines.front().glyphs.size(), 3u);
    std::set<uint32_t> forms;
    for (const ShapedGlyph& g : joined->lines.front().glyphs) {
        forms.insert(g.glyph);
    }
    EXPECT_EQ(forms.size(), 3u);
    EXPECT_FALSE(forms.contains(alone));

    // In a left-to-right paragraph the Latin word comes first and the Arabic word runs right to
    // left: its logically first letter (seen, in its initial form) is drawn rightmost.
    const uint32_t initialSeen = ShapeText("سل", style)->lines.front().glyphs.back().glyph;
    const auto mixed = ShapeText("abc سلم", style);
    const auto& glyphs = mixed->lines.front().glyphs;
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_LT(glyphs[0].pen.x, glyphs[1].pen.x);
    EXPECT_EQ(glyphs.back().glyph, initialSeen);
}

TEST(TextTest, RightToLeftParagraphPutsItsFirstWordOnTheRight) {
    TextStyle style;
    style.language = "ar";
    const auto shaped = ShapeText("سلم abc", style);
    const uint32_t a = ShapeText("a", style)->lines.front().glyphs.front().glyph;
    EXPECT_EQ(shaped->lines.front().glyphs.front().glyph, a);
}

TEST(TextTest, WrappingBreaksBetweenWordsAndBetweenHanCharacters) {
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case& c : {Case{"en", "the quick brown fox jumps over the lazy dog"},
                          Case{"ja", "読み込み中読み込み中読み込み中読み込み中"}}) {
        TextStyle style;
        style.language = c.language;
        style.pixelSize = 20;
        style.wrapWidth = 120;
        const auto shaped = ShapeText(c.text, style);
        EXPECT_GE(shaped->lines.size(), 3u) << c.language;
        for (const ShapedLine& line : shaped->lines) {
            EXPECT_LE(line.width, 120.0f) << c.language;
            EXPECT_FALSE(line.glyphs.empty()) << c.language;
        }
    }
    TextStyle unwrapped;
    EXPECT_EQ(ShapeText("one\ntwo\n\nfour", unwrapped)->lines.size(), 4u);
}

TEST(TextTest, AWordTooLongForALineBreaksBetweenCharactersNeverInsideOne) {
    TextStyle style;
    style.pixelSize = 20;
    style.wrapWidth = 150;
    // A cell of one word, ending in letters with combining accents that must stay on their letters
    // (together they shape to one glyph each, apart to two).
    const std::string word = std::string(40, 'x') + "\u0065\u0301\u0065\u0301\u0065\u0301\u0065\u0301";
    const auto shaped = ShapeText("cell " + word, style);
    ASSERT_GE(shaped->lines.size(), 3u);
    EXPECT_EQ(shaped->lines.front().glyphs.size(), 4u);  // "cell": the word does not fit beside it
    size_t glyphs = 0;
    for (const ShapedLine& line : shaped->lines) {
        EXPECT_LE(line.width, 150.0f);
        EXPECT_FALSE(line.glyphs.empty());
        glyphs += line.glyphs.size();
    }
    TextStyle oneLine = style;
    oneLine.wrapWidth = 0;
    EXPECT_EQ(glyphs, 4 + ShapeText(word, oneLine)->lines.at(0).glyphs.size());  // nothing lost or split
}

TEST(TextTest, TextTallerThanItsHeightKeepsTheLinesThatFitAndEndsInAnEllipsis) {
    TextStyle style;
    style.pixelSize = 20;
    style.wrapWidth = 200;
    const std::string text =
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    const auto whole = ShapeText(text, style);
    ASSERT_GE(whole->lines.size(), 4u);
    EXPECT_FALSE(whole->truncated);

    style.maxHeight = whole->ascent + whole->descent + whole->lineHeight * 1.5f;  // room for two lines
    const auto cut = ShapeText(text, style);
    EXPECT_TRUE(cut->truncated);
    ASSERT_EQ(cut->lines.size(), 2u);
    EXPECT_LE(cut->height(), style.maxHeight);
    TextStyle plain;
    plain.pixelSize = 20;
    const auto ellipsis = ShapeText("\u2026", plain)->lines.at(0).glyphs.at(0).glyph;
    EXPECT_EQ(cut->lines.back().glyphs.back().glyph, ellipsis);
    EXPECT_EQ(cut->lines.front().glyphs.size(), whole->lines.front().glyphs.size());

    style.maxHeight = 1;  // less than a line: the first line still shows
    EXPECT_EQ(ShapeText(text, style)->lines.size(), 1u);
    style.maxHeight = whole->height();  // exactly its height: whole
    EXPECT_FALSE(ShapeText(text, style)->truncated);
}

}  // namespace
}  // namespace platform::ui
