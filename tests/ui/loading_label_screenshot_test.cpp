#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "e2e/harness.h"
#include "platform/render/gl_driver_pin.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "ui/UIManager.h"

namespace longshot {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Language {
    const char* name;
    const char* lang;  // the LANG value that picks it
    const char* text;
    bool joinedRightToLeft = false;
};

// One locale per language type; the generic "zh" is the Traditional form.
constexpr Language kLanguages[] = {
    {"korean", "ko_KR.UTF-8", "로딩 중..."},
    {"english", "en_US.UTF-8", "Loading..."},
    {"french", "fr_FR.UTF-8", "Chargement..."},
    {"spanish", "es_ES.UTF-8", "Cargando..."},
    {"german", "de_DE.UTF-8", "Wird geladen..."},
    {"chinese_traditional", "zh.UTF-8", "載入中..."},
    {"chinese_simplified", "zh_CN.UTF-8", "加载中..."},
    {"russian", "ru_RU.UTF-8", "Загрузка..."},
    {"japanese", "ja_JP.UTF-8", "読み込み中..."},
    {"arabic", "ar_EG.UTF-8", "جارٍ التحميل...", true},
    {"vietnamese", "vi_VN.UTF-8", "Đang tải..."},
};

bool IsLabelWhite(const uint8_t* pixel) {
    return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
}

// The label-coloured pixels inside and outside a screen rectangle.
std::pair<int, int> WhiteInsideAndOutside(const platform::render::Pixels& pixels,
                                          const platform::ui::Rect& rect) {
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (IsLabelWhite(pixels.At(x, y))) {
                (rect.Contains({x + 0.5f, y + 0.5f}) ? inside : outside) += 1;
            }
        }
    }
    return {inside, outside};
}

std::vector<std::string> Characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 1;
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        out.push_back(utf8.substr(i, length));
        i += length;
    }
    return out;
}

using GlyphId = std::pair<int, uint32_t>;  // face, glyph

// Arabic runs right to left and its letters take their joined forms: the dots that end the text
// stand at the line's left end, and the joined letters differ from their forms standing alone.
void ExpectJoinedRightToLeft(platform::ui::Text& label, const platform::ui::LaidOutElement& element) {
    const std::string original = label.text;
    auto shapedAlone = [&](const std::string& piece) {
        label.text = piece;
        auto shaped = label.Shaped(element.rect.size().x, element.pixelScale);
        label.text = original;
        return shaped;
    };
    const auto line = label.Shaped(element.rect.size().x, element.pixelScale)->lines.at(0).glyphs;
    std::set<GlyphId> aloneForms;
    for (const std::string& c : Characters(original)) {
        for (const auto& g : shapedAlone(c)->lines.at(0).glyphs) {
            aloneForms.insert({g.face, g.glyph});
        }
    }
    const auto& dot = shapedAlone(".")->lines.at(0).glyphs.at(0);

    std::vector<platform::ui::ShapedGlyph> leftToRight = line;
    std::stable_sort(leftToRight.begin(), leftToRight.end(),
                     [](const auto& a, const auto& b) { return a.pen.x < b.pen.x; });
    ASSERT_GT(leftToRight.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(GlyphId(leftToRight[i].face, leftToRight[i].glyph), GlyphId(dot.face, dot.glyph))
            << "glyph " << i << " from the left is not a dot";
    }
    EXPECT_NE(GlyphId(leftToRight.back().face, leftToRight.back().glyph), GlyphId(dot.face, dot.glyph));
    // Initial, medial and final forms of ج ا ل ت ح م ي ل.
    const auto joined = std::count_if(line.begin(), line.end(), [&](const auto& g) {
        return aloneForms.count({g.face, g.glyph}) == 0;
    });
    EXPECT_GE(joined, 8);
}

// The loading screen as the player sees it in each language: the label shows the translation, every
// character has a glyph, and the glyphs are drawn inside the label's rectangle. Writes the
// pictures when LONGSHOT_TEST_PNG_DIR names a folder, to look at by eye.
TEST(LoadingLabelScreenshotTest, EveryLanguageIsDrawnWithRealGlyphsInsideTheLabel) {
    std::string error;
    auto renderer = platform::render::OffscreenRenderer::Create(kWidth, kHeight, error);
    ASSERT_NE(renderer, nullptr) << "offscreen rendering is unavailable: " << error;
    platform::render::testing_support::PinGlDriver();
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        unsetenv(variable);
    }

    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        setenv("LANG", language.lang, 1);
        testing_support::Harness game;
        ASSERT_TRUE(game.booted());
        platform::Screen::SetSize(kWidth, kHeight);  // booting sets the game's own default size
        game.StepFrames(1);
        // Only the label is drawn white: the game's name is hidden.
        game.runtime().scene().Find("Main/Canvas/Loading/Title")->SetActive(false);
        game.StepFrames(1);
        unsetenv("LANG");  // the label has read it when it started
        const platform::render::Pixels pixels = renderer->Draw();
        if (const char* dir = std::getenv("LONGSHOT_TEST_PNG_DIR")) {
            platform::render::WritePng(
                pixels, std::filesystem::path(dir) / (std::string("loading_") + language.name + ".png"),
                error);
        }

        platform::SceneObject* object = game.runtime().scene().Find("Main/Canvas/Loading/Label");
        ASSERT_NE(object, nullptr);
        auto* label = object->GetComponent<platform::ui::Text>();
        EXPECT_EQ(label->text, language.text);
        std::vector<platform::ui::LaidOutElement> elements;
        platform::ui::Canvas::LayoutAll(elements);
        const auto element =
            std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.graphic == label; });
        ASSERT_NE(element, elements.end());
        EXPECT_EQ(label->Shaped(element->rect.size().x, element->pixelScale)->missingGlyphs, 0);

        const platform::ui::Rect onScreen{element->ToScreen(element->rect.min),
                                          element->ToScreen(element->rect.max)};
        const auto [inside, outside] = WhiteInsideAndOutside(pixels, onScreen);
        EXPECT_GT(inside, 50);
        EXPECT_EQ(outside, 0);
        if (language.joinedRightToLeft) {
            ExpectJoinedRightToLeft(*label, *element);
        }
    }
}

}  // namespace
}  // namespace longshot
