#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "data/UserDataManager.h"
#include "e2e/harness.h"
#include "platform/render/draw2d.h"
#include "platform/render/gl_driver_pin.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/screen.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"
#include "ui/UIStep_Lobby.h"

namespace longshot {
namespace {

using platform::render::Pixels;

struct Size {
    int width;
    int height;
};

// The figures drawn into the interface as the player sees them: the lobby's preview and the HUD's
// portraits, at two screen shapes. What each figure adds to the picture (the difference with its
// figure switched off) lies inside its element's rectangle, and there is enough of it to be a
// person. Writes the pictures when LONGSHOT_TEST_PNG_DIR names a folder, to look at by eye.
class FigureScreenshotTest : public ::testing::TestWithParam<Size> {
  protected:
    void SetUp() override {
        std::string error;
        renderer = platform::render::OffscreenRenderer::Create(GetParam().width, GetParam().height, error);
        ASSERT_NE(renderer, nullptr) << "offscreen rendering is unavailable: " << error;
        platform::render::testing_support::PinGlDriver();
        userDir = std::filesystem::temp_directory_path() / ("longshot-figures-" + std::to_string(::getpid()));
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(userDir);
    }

    // Boots the game on a saved stage and steps it into that stage's lobby.
    void BootInLobby(int stageNo) {
        game.reset();
        testing_support::Harness::Options options;
        options.userDir = userDir;
        {
            testing_support::Harness first(options);
            UserDataManager::instance()->CurrentStageNo(stageNo);
        }
        game = std::make_unique<testing_support::Harness>(options);
        ASSERT_TRUE(game->booted());
        platform::Screen::SetSize(GetParam().width, GetParam().height);
        ASSERT_TRUE(game->StepUntil(
            [] {
                const GameManager* gm = GameManager::instance();
                return gm->CurrentStage() != nullptr && gm->currentGameStep == GameStep::Lobby;
            },
            120));
        game->StepSeconds(0.6);  // the tablet has slid in
    }

    void Keep(const Pixels& pixels, const std::string& name) const {
        if (const char* dir = std::getenv("LONGSHOT_TEST_PNG_DIR")) {
            std::string error;
            platform::render::WritePng(
                pixels,
                std::filesystem::path(dir) / (name + "_" + std::to_string(GetParam().width) + "x" +
                                              std::to_string(GetParam().height) + ".png"),
                error);
        }
    }

    // Draws with and without `figure`; expects what it adds to lie inside `element` and to cover at
    // least `share` of it.
    void ExpectDrawnInside(platform::SceneObject& figure, const platform::SceneObject& element, float share) {
        const Pixels with = renderer->Draw();
        figure.SetActive(false);
        const Pixels without = renderer->Draw();
        figure.SetActive(true);
        const platform::render::DrawnElement* drawn = platform::render::InterfaceDrawList().Find(&element);
        ASSERT_NE(drawn, nullptr);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                const uint8_t* a = with.At(x, y);
                const uint8_t* b = without.At(x, y);
                if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                    const bool in = x + 0.5f >= drawn->min.x && x + 0.5f <= drawn->max.x &&
                                    y + 0.5f >= drawn->min.y && y + 0.5f <= drawn->max.y;
                    (in ? inside : outside) += 1;
                }
            }
        }
        const platform::Vec2 size = drawn->max - drawn->min;
        EXPECT_GT(static_cast<float>(inside), share * size.x * size.y) << element.name();
        EXPECT_EQ(outside, 0) << element.name();
    }

    std::unique_ptr<platform::render::OffscreenRenderer> renderer;
    std::filesystem::path userDir;
    std::unique_ptr<testing_support::Harness> game;
};

TEST_P(FigureScreenshotTest, TheLobbyShowsTheTargetAsAFigureInsideThePreviewWithItsItems) {
    // Stage 1's target holds a hot dog; stage 8's first target carries a briefcase.
    for (int stageNo : {1, 8}) {
        SCOPED_TRACE(stageNo);
        BootInLobby(stageNo);
        auto* lobby = UIManager::instance()->GetUIStep<UIStep_Lobby>(GameStep::Lobby);
        ASSERT_NE(lobby, nullptr);
        Keep(renderer->Draw(), "lobby_stage" + std::to_string(stageNo));
        ASSERT_TRUE(lobby->character);
        EXPECT_NE(lobby->character->GetComponentInChildren<platform::render::MeshRenderer>(), nullptr)
            << "no item on the figure";
        platform::SceneObject* preview =
            game->runtime().scene().Find("Main/Canvas/Lobby/Tablet/Screen/Preview");
        ASSERT_NE(preview, nullptr);
        ExpectDrawnInside(*lobby->character, *preview, 0.08f);
    }
}

TEST_P(FigureScreenshotTest, TheHudShowsEachTargetAsAFigureInsideItsPortrait) {
    BootInLobby(3);  // three targets, the last with a hot dog
    GameManager::instance()->InGame();
    game->StepFrames(3);
    auto* hud = UIManager::instance()->GetUIStep<UIStep_InGame>(GameStep::InGame);
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->characters.size(), 3u);
    Keep(renderer->Draw(), "hud_stage3");
    for (size_t i = 0; i < hud->characters.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(hud->characters[i]->sceneObject().activeSelf());
        const platform::SceneObject* slot = hud->chararcterObject->Find("Slot" + std::to_string(i));
        ASSERT_NE(slot, nullptr);
        ExpectDrawnInside(hud->characters[i]->sceneObject(), *slot, 0.08f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FigureScreenshotTest, ::testing::Values(Size{1280, 720}, Size{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace longshot
