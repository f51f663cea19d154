/*
 * Brings the game to a screen, draws it offscreen at several window sizes and checks the layout by
 * rule, with no reference images to compare against. A test first puts the game into the wanted
 * state through the managers. It then passes the path of the screen's root object to
 * CheckAtEverySize, which resizes, steps a frame, draws and calls ExpectTidy on that root.
 * ExpectTidy works on the rectangles and shaped texts that the canvases report, so the pictures
 * serve only for looking at. The language comes from the environment and has to be set before the
 * base fixture's SetUp runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "e2e/game_test.h"
#include "monetisation/AdMediator.h"
#include "platform/render/gl_driver_pin.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/screen.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "ui/UIManager.h"

namespace longshot::testing_support {
namespace {

using platform::SceneObject;
using platform::ui::LaidOutElement;
using platform::ui::Rect;

struct Size {
    int width;
    int height;
};
// 16:9, 4:3, 21:9 and a small window.
constexpr Size kSizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {800, 450}};

// An object counts as under itself, which ExpectTidy needs so that the root's own graphic is
// included. A null `root` gives false for any object, since the loop ends before it could compare
// two nulls.
bool IsUnder(const SceneObject* object, const SceneObject* root) {
    for (; object != nullptr; object = object->parent()) {
        if (object == root) {
            return true;
        }
    }
    return false;
}

// Maps both corners into screen space, so that elements can be compared with each other and with
// the screen's size whatever their canvas scale.
Rect OnScreen(const LaidOutElement& e) {
    return {e.ToScreen(e.rect.min), e.ToScreen(e.rect.max)};
}

// Touching edges are inside. With an outer edge at 1280, an inner edge at 1280.4 passes and one at
// 1280.6 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;  // rounding of the canvas scale
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// The slack works the other way round from Inside: two rectangles must share more than half a
// pixel on both axes. If `a` ends at x = 100, a `b` that starts at 99.7 only touches it (99.7 <
// 99.5 is false), while one that starts at 99 overlaps.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
           b.min.y < a.max.y - 0.5f;
}

// The parent's name is put in front because objects such as Label or Fill may occur many times on
// one screen. An object at the top of the scene has no parent and gives its bare name.
std::string Describe(const LaidOutElement& e) {
    const SceneObject* o = &e.graphic->sceneObject();
    return (o->parent() != nullptr ? o->parent()->name() + "/" : "") + o->name();
}

// What a player sees of the screen under `root`: every element lies on the screen and inside the
// element it belongs to; every text fits its rectangle whole (no line cut off or running out); no
// two texts or buttons overlap, but for a button's own caption.
void ExpectTidy(const SceneObject* root) {
    std::vector<LaidOutElement> all;
    platform::ui::Canvas::LayoutAll(all);
    std::vector<LaidOutElement> shown;
    // LayoutAll is not limited to one screen, so elements outside `root` are dropped here. Without
    // that, a menu lying over another screen would be reported as overlapping it.
    for (const LaidOutElement& e : all) {
        if (IsUnder(&e.graphic->sceneObject(), root)) {
            shown.push_back(e);
        }
    }
    // With no elements every check below would pass without testing anything. A null `root` also
    // ends here.
    ASSERT_FALSE(shown.empty());
    const Rect screen{
        {0, 0},
        {static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height())}};
    // Finds the nearest ancestor that has a laid-out element of its own, skipping plain grouping
    // objects. Null means that no ancestor has one, and the element is then held only to the
    // screen's bounds. The result points into `shown`, as `blocks` does below, so `shown` must not
    // change from here on.
    auto owner = [&](const LaidOutElement& e) -> const LaidOutElement* {
        for (const SceneObject* o = e.graphic->sceneObject().parent(); o != nullptr; o = o->parent()) {
            for (const LaidOutElement& candidate : shown) {
                if (&candidate.graphic->sceneObject() == o) {
                    return &candidate;
                }
            }
        }
        return nullptr;
    };
    std::vector<const LaidOutElement*> blocks;  // texts and buttons
    for (const LaidOutElement& e : shown) {
        SCOPED_TRACE(Describe(e));
        EXPECT_TRUE(Inside(OnScreen(e), screen));
        if (const LaidOutElement* parent = owner(e)) {
            EXPECT_TRUE(Inside(OnScreen(e), OnScreen(*parent))) << "outside " << Describe(*parent);
        }
        auto* text = dynamic_cast<platform::ui::Text*>(e.graphic);
        if (text != nullptr && !text->text.empty()) {
            const platform::Vec2 size = e.rect.size();
            // The rectangle is in canvas units and the shaped text in pixels, hence the factor in
            // the comparisons. A rectangle 200 units wide at a pixelScale of 0.625 leaves room for
            // 125 pixels, plus half a pixel for rounding.
            const auto shaped = text->Shaped(size.x, e.pixelScale, size.y);
            EXPECT_FALSE(shaped->truncated) << text->text;
            EXPECT_LE(shaped->width(), size.x * e.pixelScale + 0.5f) << text->text;
            EXPECT_LE(shaped->height(), size.y * e.pixelScale + 0.5f) << text->text;
            // A text can fit its rectangle and still lack letters, which matters when the language
            // changes the script.
            EXPECT_EQ(shaped->missingGlyphs, 0) << text->text;
        }
        // An empty text skips the shaping checks but still joins `blocks`, so its rectangle must
        // keep clear of the others too.
        if (text != nullptr || e.graphic->GetComponent<platform::ui::Button>() != nullptr) {
            blocks.push_back(&e);
        }
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Starting at i + 1 takes each pair once and never compares a block with itself.
        for (size_t j = i + 1; j < blocks.size(); ++j) {
            const SceneObject* a = &blocks[i]->graphic->sceneObject();
            const SceneObject* b = &blocks[j]->graphic->sceneObject();
            // A caption lies under its button in the hierarchy and is meant to cover it, so nested
            // pairs are left out in both directions.
            if (IsUnder(a, b) || IsUnder(b, a)) {
                continue;
            }
            EXPECT_FALSE(Overlap(OnScreen(*blocks[i]), OnScreen(*blocks[j])))
                << Describe(*blocks[i]) << " overlaps " << Describe(*blocks[j]);
        }
    }
}

// Runs the game in a chosen language. SetUp reads `language_`, so a derived fixture has to choose
// its own value in its constructor, which runs earlier.
class ScreensScreenshotTest : public GameTest {
  protected:
    void SetUp() override {
        // These variables take precedence over LANG where locale settings are looked up, so a
        // value left in the developer's shell could override the language under test.
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
            unsetenv(variable);
        }
        setenv("LANG", language_, 1);
        GameTest::SetUp();
    }
    void TearDown() override {
        // The base is torn down first, while LANG still holds the value it was set up with.
        GameTest::TearDown();
        unsetenv("LANG");
    }

    // Brings the game to a screen, then at each size draws it, writes it when LONGSHOT_TEST_PNG_DIR
    // names a folder, and checks that it is tidy.
    void CheckAtEverySize(const std::string& name, const std::string& rootPath) {
        for (const Size& size : kSizes) {
            SCOPED_TRACE(name + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
            std::string error;
            auto renderer = platform::render::OffscreenRenderer::Create(size.width, size.height, error);
            ASSERT_NE(renderer, nullptr) << "offscreen rendering is unavailable: " << error;
            platform::render::testing_support::PinGlDriver();
            platform::Screen::SetSize(size.width, size.height);
            // The frame comes after SetSize so that the game can lay itself out for the new size
            // before it is drawn and measured.
            game->StepFrames(1);
            const platform::render::Pixels pixels = renderer->Draw();
            // Drawing happens with or without the variable; only the writing depends on it. The
            // pause menu at the first size becomes pause_1280x720.png.
            if (const char* dir = std::getenv("LONGSHOT_TEST_PNG_DIR")) {
                platform::render::WritePng(
                    pixels,
                    std::filesystem::path(dir) / (name + "_" + std::to_string(size.width) + "x" +
                                                  std::to_string(size.height) + ".png"),
                    error);
            }
            const SceneObject* root = game->runtime().scene().Find(rootPath);
            ASSERT_NE(root, nullptr) << rootPath;
            // A screen that exists but is hidden gets its own failure here, apart from a wrong
            // path above.
            ASSERT_TRUE(root->activeInHierarchy()) << rootPath;
            ExpectTidy(root);
        }
    }

    // The pause menu over stage 1 in play.
    void PauseInPlay() {
        ASSERT_NE(StageInLobby(), nullptr);
        GameManager::instance()->InGame();
        game->StepSeconds(2);  // the people are about their business
        ASSERT_TRUE(GameManager::instance()->Pause());
    }

    const char* language_ = "en_US.UTF-8";
};

TEST_F(ScreensScreenshotTest, TheLoadingScreenIsTidyAtEverySize) {
    // The loading screen must still be up through this frame and the four that CheckAtEverySize
    // steps.
    game->StepFrames(1);
    CheckAtEverySize("loading", "Main/Canvas/Loading");
}

// Repeats chosen screens in a right-to-left script, whose texts have other widths and need other
// glyphs.
class ArabicScreensScreenshotTest : public ScreensScreenshotTest {
  protected:
    ArabicScreensScreenshotTest() { language_ = "ar_EG.UTF-8"; }
};

TEST_F(ArabicScreensScreenshotTest, TheLoadingScreenInArabicIsTidyAtEverySize) {
    game->StepFrames(1);
    CheckAtEverySize("loading_arabic", "Main/Canvas/Loading");
}

TEST_F(ScreensScreenshotTest, ThePauseMenuIsTidyOverPlayAtEverySize) {
    PauseInPlay();
    CheckAtEverySize("pause", "Main/PauseMenu");
}

TEST_F(ScreensScreenshotTest, ThePauseMenuWithoutASettingsScreenIsTidyAtEverySize) {
    PauseInPlay();
    // The hook is removed while the menu is already open, so the menu is checked as it stands
    // after the change and not only as it was first opened.
    UIManager::instance()->pauseMenu->SetSettingsHook(nullptr);
    CheckAtEverySize("pause_without_settings", "Main/PauseMenu");
}

TEST_F(ArabicScreensScreenshotTest, ThePauseMenuInArabicIsTidyAtEverySize) {
    PauseInPlay();
    CheckAtEverySize("pause_arabic", "Main/PauseMenu");
}

TEST_F(ScreensScreenshotTest, TheDamagedDataPanelWrapsALongMessageInside) {
    game->StepFrames(1);
    auto* loading = UIManager::instance()->GetUIStep<UIStep_Loading>(GameStep::Loading);
    std::string words;
    // One piece is 57 characters long with a one-digit number, so ten pieces make 570 and the
    // eleventh, with its two-digit number, ends the loop at 628.
    for (int i = 0; words.size() < 600; ++i) {
        words += "Table/Table_Stage.csv, line " + std::to_string(i) + ", column \"Time\" is damaged; ";
    }
    // The run of 300 x's offers no space to break a line at.
    loading->ShowMessage("Game data is damaged: " + words + std::string(300, 'x'));
    game->StepFrames(1);
    const auto* message = loading->messageText.get();
    std::vector<LaidOutElement> all;
    platform::ui::Canvas::LayoutAll(all);
    for (const LaidOutElement& e : all) {
        // The element is picked out by its graphic, as the layout holds those of other screens
        // too. The limits are the ones ExpectTidy uses.
        if (e.graphic == message) {
            const auto shaped = message->Shaped(e.rect.size().x, e.pixelScale, e.rect.size().y);
            EXPECT_TRUE(shaped->truncated);  // too long for the panel: cut with an ellipsis
            EXPECT_GT(shaped->lines.size(), 3u);
            EXPECT_LE(shaped->width(), e.rect.size().x * e.pixelScale + 0.5f);
            EXPECT_LE(shaped->height(), e.rect.size().y * e.pixelScale + 0.5f);
        }
    }
    // The long text is cut off on purpose, which ExpectTidy would reject, so a message of ordinary
    // length takes its place before the general check.
    loading->ShowMessage(
        "Game data is damaged: Table/Table_Stage.csv, line 3, column \"Time\": \"soon\" is not a number");
    CheckAtEverySize("damaged_data", "Main/Canvas/Loading");
}

TEST_F(ScreensScreenshotTest, TheResultScreenIsTidyCleared) {
    ASSERT_NE(StageInLobby(), nullptr);
    GameManager& gm = *GameManager::instance();
    gm.InGame();
    // Loops over a copy, so the iteration stays valid even if OnHitTarget changes `targetList`.
    for (int target : std::vector<int>(gm.targetList)) {
        gm.OnHitTarget(target);
    }
    // The result does not have to follow the last hit at once, so the test waits for the step to
    // change.
    ASSERT_TRUE(game->StepUntil([&] { return gm.currentGameStep == GameStep::Result; }, 120));
    EXPECT_TRUE(game->runtime().scene().Find("Main/Canvas/Result/Panel/Fill/Clear")->activeSelf());
    CheckAtEverySize("result_clear", "Main/Canvas/Result");
}

TEST_F(ScreensScreenshotTest, TheResultScreenIsTidyFailed) {
    ASSERT_NE(StageInLobby(), nullptr);
    GameManager& gm = *GameManager::instance();
    gm.InGame();
    // Passing -1 in place of an entry of `targetList` leads to the failed result, which is
    // expected after a single frame.
    gm.OnHitTarget(-1);
    game->StepFrames(1);
    EXPECT_TRUE(game->runtime().scene().Find("Main/Canvas/Result/Panel/Fill/Failed")->activeSelf());
    CheckAtEverySize("result_failed", "Main/Canvas/Result");
}

TEST_F(ScreensScreenshotTest, TheBulletCameraOverlayIsTidy) {
    ASSERT_NE(StageInLobby(), nullptr);
    GameManager::instance()->InGame();
    // Switches the interface directly, so the overlay can be checked without playing a shot.
    UIManager::instance()->SetUI(GameStep::ActionCamera);
    CheckAtEverySize("action_camera", "Main/Canvas/ActionCamera");
}

TEST_F(ScreensScreenshotTest, TheInterstitialPlaceholderIsTidyWithItsCloseButton) {
    ASSERT_NE(StageInLobby(), nullptr);
    platform::AdMediationSdk& sdk = platform::AdMediationSdk::Get();
    sdk.SetCloseSeconds(30);
    const std::string& unit = AdMediator::instance()->interstitialAdUnitId;
    ASSERT_TRUE(game->StepUntil([&] { return sdk.IsInterstitialReady(unit); }, 300));
    sdk.ShowInterstitial(unit);
    game->StepSeconds(1.1);  // the close button shows after a moment
    // ExpectTidy does not ask for any particular element, so this makes sure the close button is
    // among those checked.
    ASSERT_TRUE(game->runtime().scene().Find("AdInterstitial/Panel/Fill/Close")->activeInHierarchy());
    CheckAtEverySize("interstitial", "AdInterstitial");
}

TEST_F(ScreensScreenshotTest, TheSettingsScreenIsTidyOverTheLobby) {
    ASSERT_NE(StageInLobby(), nullptr);
    game->StepSeconds(1);
    SettingsManager::instance()->Open({});
    CheckAtEverySize("settings", "Main/Settings");
}

TEST_F(ScreensScreenshotTest, TheSettingsScreenIsTidyInEveryLanguage) {
    ASSERT_NE(StageInLobby(), nullptr);
    SettingsManager::instance()->Open({});
    for (const LanguageType language : kEveryLanguage) {
        SCOPED_TRACE(LanguageTag(language));
        CurrentSettings().language = language;
        SettingsManager::instance()->Apply();
        // Only the largest and smallest of the 16:9 sizes are used, and nothing is drawn: the
        // layout alone is checked, which keeps the run over all languages short.
        for (const Size& size : {kSizes[0], kSizes[3]}) {
            platform::Screen::SetSize(size.width, size.height);
            game->StepFrames(1);
            ExpectTidy(game->runtime().scene().Find("Main/Settings"));
        }
        const SceneObject* fullscreen =
            game->runtime().scene().Find("Main/Settings/Panel/Fill/Fullscreen/Control/Label");
        // A label left in the previous language could still be tidy, so the layout checks would
        // not notice it.
        EXPECT_EQ(fullscreen->GetComponent<platform::ui::Text>()->language, LanguageTag(language))
            << "the values' texts are in the language too";
    }
}

}  // namespace
}  // namespace longshot::testing_support
