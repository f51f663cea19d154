#include <gtest/gtest.h>

#include <cstdlib>

#include "core/GameManager.h"
#include "e2e/harness.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
#include "platform/ui/text.h"
#include "ui/UIManager.h"

namespace longshot {
namespace {

// The real main scene: its loading label is translated and drawn inside the screen.
TEST(LoadingScreenTest, TheMainSceneDrawsTheLoadingLabelInTheSystemLanguage) {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
        unsetenv(variable);
    }
    setenv("LANG", "ja_JP.UTF-8", 1);
    testing_support::Harness game;
    ASSERT_TRUE(game.booted());
    game.StepFrames(1);
    // Start-up hides every screen step at once; show the loading step as a damaged-data stop would.
    UIManager::instance()->SetUI(GameStep::Loading);
    game.StepFrames(1);
    unsetenv("LANG");

    platform::SceneObject* label = game.runtime().scene().Find("Main/Canvas/Loading/Label");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<platform::ui::Text>();
    EXPECT_EQ(text->text, "読み込み中...");
    EXPECT_EQ(text->Shaped(900, 1)->missingGlyphs, 0);

    const auto& quads = platform::render::InterfaceDrawList().quads;
    ASSERT_GE(quads.size(), 1u + 7u);  // the backdrop, then the title, the label's glyphs, the bar
    EXPECT_EQ(quads[0].corners[2], platform::Vec2(platform::Screen::width(), platform::Screen::height()));
    int glyphs = 0;
    for (size_t i = 1; i < quads.size(); ++i) {
        glyphs += quads[i].image != nullptr ? 1 : 0;
        for (const platform::Vec2& corner : quads[i].corners) {
            EXPECT_GE(corner.x, 0);
            EXPECT_LE(corner.x, platform::Screen::width());
            EXPECT_GE(corner.y, 0);
            EXPECT_LE(corner.y, platform::Screen::height());
        }
    }
    EXPECT_GE(glyphs, 8 + 7);  // "LONGSHOT" and the label
}

// The loading screen is up from the first frame to the lobby; its bar grows with the services
// that have loaded (some only in a later frame) to their share, 7 of 8, until the stage is built.
TEST(LoadingScreenTest, TheBarFollowsTheStartUpUntilTheLobby) {
    testing_support::Harness game;
    ASSERT_TRUE(game.booted());
    game.StepFrames(1);
    auto* loading = UIManager::instance()->GetUIStep<UIStep_Loading>(GameStep::Loading);
    ASSERT_NE(loading, nullptr);
    const GameManager& gm = *GameManager::instance();
    EXPECT_EQ(gm.LoadsRequested(), 7);
    float shown = 0;
    int frames = 0;
    for (; gm.CurrentStage() == nullptr && frames < 120; ++frames) {
        ASSERT_TRUE(loading->sceneObject().activeSelf()) << "frame " << frames;
        const float fill = loading->progressFill->anchorMax.x;
        EXPECT_GE(fill, shown) << "frame " << frames;
        EXPECT_LE(fill, static_cast<float>(gm.LoadsCompleted()) / 8.0f + 1e-6f) << "frame " << frames;
        shown = fill;
        game.StepFrames(1);
    }
    EXPECT_EQ(gm.LoadsCompleted(), 7);
    EXPECT_GT(frames, 20);  // the half second before the stage
    EXPECT_NEAR(shown, 7.0f / 8.0f, 0.01f);
    EXPECT_FLOAT_EQ(UIStep_Loading::StartupProgress(), 1.0f);
    EXPECT_EQ(gm.currentGameStep, GameStep::Lobby);
    EXPECT_FALSE(loading->sceneObject().activeSelf());
}

}  // namespace
}  // namespace longshot
