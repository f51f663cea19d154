/*
 * Works the settings screen of the running game and checks that each change reaches the mixer, the
 * interface language, the frame loop, the wanted display mode and the rifle's aim. The fixture
 * turns an element's laid-out rectangle into a screen point, taps there, and reads the saved JSON
 * back from the game's user folder. Screen and game share one settings object, returned by
 * CurrentSettings, which the sensitivity test also writes directly. The boot test stands outside
 * the fixture because its file must exist before the game starts.
 */
#include "core/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/SettingsManager.h"
#include "e2e/game_test.h"
#include "platform/audio/audio.h"
#include "platform/input/key_presses.h"
#include "platform/render/display_mode.h"
#include "platform/storage/file_io.h"
#include "platform/storage/temp_folder.h"
#include "platform/ui/canvas.h"
#include "shooting/PlayerController.h"
#include "ui/InterfaceLanguage.h"

namespace longshot::testing_support {
namespace {

using platform::Vec2;
using platform::audio::Bus;
using ::testing_support::TempFolder;
using ::testing_support::WriteFile;

class SettingsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on without a
        // stage.
        ASSERT_NE(StageInLobby(), nullptr);
        game->StepSeconds(1);  // the tablet has slid in
    }
    SettingsScreen& screen() { return *SettingsManager::instance()->screen; }
    // The path is resolved from the scene's first root object, so that root's own name is not part
    // of it.
    platform::SceneObject& InScene(std::string_view path) {
        platform::SceneObject* found = game->runtime().scene().root(0)->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // Where `fraction` of the way along `object`'s rectangle lies on the screen, halfway up.
    static Vec2 Along(const platform::SceneObject& object, float fraction) {
        const std::optional<platform::ui::LaidOutElement> e = platform::ui::Canvas::LayoutOf(object);
        EXPECT_TRUE(e.has_value()) << object.name() << " is not drawn";
        // EXPECT_TRUE only records the failure, and an ASSERT cannot be used in a function that
        // returns a value, so an element without a layout needs its own way out.
        if (!e) {
            return {0, 0};
        }
        // The mix runs from the left edge at 0 to the right edge at 1: a rectangle from x 100 to
        // 300 gives 150 for 0.25. The point is in the element's own space until ToScreen maps it.
        return e->ToScreen(
            {glm::mix(e->rect.min.x, e->rect.max.x, fraction), (e->rect.min.y + e->rect.max.y) / 2});
    }
    // The frame between touch and release lets the game see the pointer down before it goes up;
    // the last frame lets the tap take effect before the caller checks.
    void Tap(const platform::SceneObject& object) {
        game->Touch(Along(object, 0.5f));
        game->StepFrames(1);
        game->Release();
        game->StepFrames(1);
    }
    nlohmann::json SavedFile() const {
        std::string error;
        const auto bytes = platform::storage::ReadAllBytes(game->userDir() / "settings.json", error);
        // An unreadable file gives a null value. Broken JSON gives a discarded value, which is not
        // null, because parsing is told not to throw. Calling value() on either one throws and so
        // fails the test.
        return bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
    }
};

TEST_F(SettingsTest, TheLobbyOpensTheScreenWhoseVolumesReachTheMixerAsTheyChangeAndAreSavedOnClose) {
    Tap(InScene("Canvas/Lobby/Tablet/Screen/Settings"));
    ASSERT_TRUE(SettingsManager::instance()->IsOpen());

    platform::audio::Mixer& mixer = platform::audio::Audio::Get().mixer();
    platform::SceneObject& master = screen().masterVolume->sceneObject();
    // The slider covers 0 to 100 over its width, so a touch a quarter of the way along gives 25;
    // the mixer holds the same volume as 0.25.
    game->Touch(Along(master, 0.25f));
    game->StepFrames(1);
    EXPECT_EQ(CurrentSettings().masterVolume, 25);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 0.25f);
    game->Touch(Along(master, 0.6f));  // heard while the drag goes on
    game->StepFrames(1);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 0.6f);
    game->Release();
    game->StepFrames(1);
    EXPECT_EQ(master.parent()->Find("Value")->GetComponent<platform::ui::Text>()->text, "60%");

    // Three different values, both ends of the range among them, so a slider wired to the wrong
    // bus shows up.
    screen().effectsVolume->SetValue(10);
    screen().ambienceVolume->SetValue(0);
    screen().interfaceVolume->SetValue(100);
    EXPECT_FLOAT_EQ(mixer.volume(Bus::Effects), 0.1f);
    EXPECT_FLOAT_EQ(mixer.volume(Bus::Ambience), 0);
    EXPECT_FLOAT_EQ(mixer.volume(Bus::Interface), 1);

    EXPECT_TRUE(SavedFile().is_null()) << "saved when the screen closes";
    Tap(screen().backButton->sceneObject());
    EXPECT_FALSE(SettingsManager::instance()->IsOpen());
    const nlohmann::json saved = SavedFile();
    // The fallback of -1 lies outside the range of a volume, so a missing key cannot pass for a
    // saved one, not even for the ambience volume of 0.
    EXPECT_EQ(saved.value("masterVolume", -1), 60);
    EXPECT_EQ(saved.value("effectsVolume", -1), 10);
    EXPECT_EQ(saved.value("ambienceVolume", -1), 0);
    EXPECT_EQ(saved.value("interfaceVolume", -1), 100);
}

TEST_F(SettingsTest, EscapeClosesTheScreenAndTheLanguageStepperRelabelsIt) {
    int closed = 0;
    // The callback counts closings: it must still be 0 after the language changes and exactly 1
    // after Escape.
    SettingsManager::instance()->Open([&closed] { ++closed; });
    game->StepFrames(1);
    platform::ui::Text& title =
        *screen().sceneObject().Find("Panel/Fill/Title")->GetComponent<platform::ui::Text>();
    platform::SceneObject& language = *screen().language;
    platform::ui::Text& shown = *language.Find("Value")->GetComponent<platform::ui::Text>();
    EXPECT_EQ(shown.text, "System default");

    // One step on from the system default is Korean. Of the two steps back, the first returns to
    // the default and the second wraps round to Vietnamese at the other end.
    Tap(*language.Find("Next"));
    EXPECT_EQ(CurrentSettings().language, LanguageType::KOR);
    EXPECT_EQ(InterfaceLanguage(), LanguageType::KOR);
    EXPECT_EQ(title.text, "설정");
    EXPECT_EQ(title.language, "ko");
    EXPECT_EQ(shown.text, "한국어");
    Tap(*language.Find("Prev"));
    Tap(*language.Find("Prev"));
    EXPECT_EQ(shown.text, "Tiếng Việt") << "the choices go round";
    EXPECT_EQ(title.text, "CÀI ĐẶT");

    EXPECT_EQ(closed, 0);
    platform::input::PressKey(platform::input::Key::Escape);
    game->StepFrames(1);
    EXPECT_FALSE(SettingsManager::instance()->IsOpen());
    EXPECT_EQ(closed, 1);
    // Closing by Escape saves just as the back button does, and the language is stored as a short
    // code.
    EXPECT_EQ(SavedFile().value("language", ""), "vi");
}

TEST_F(SettingsTest, TheFrameRateCapSetsTheLoopsTargetAndTogglesSwitchTheirSettings) {
    SettingsManager::instance()->Open({});
    game->StepFrames(1);
    EXPECT_EQ(game->runtime().time().targetFrameRate, 60);
    // The taps walk on from the current cap of 60, and the step after 0 wraps round to 30.
    for (const int expected : {120, 144, 0, 30}) {
        Tap(*screen().frameRateCap->Find("Next"));
        EXPECT_EQ(game->runtime().time().targetFrameRate, expected);
    }
    platform::ui::Text& invert =
        *screen().invertVerticalAim->sceneObject().Find("Label")->GetComponent<platform::ui::Text>();
    EXPECT_EQ(invert.text, "Off");
    Tap(screen().invertVerticalAim->sceneObject());
    EXPECT_TRUE(CurrentSettings().invertVerticalAim);
    EXPECT_EQ(invert.text, "On");
    Tap(screen().verticalSync->sceneObject());
    EXPECT_FALSE(platform::render::WantedDisplayMode().verticalSync);
    Tap(screen().fullscreen->sceneObject());
    EXPECT_TRUE(platform::render::WantedDisplayMode().fullscreen);
}

// The aim of one drag step, in degrees right and up, from a pointer that moves by `pixels`.
Vec2 DragStep(PlayerController& rifle, Vec2 pixels) {
    // Setting the previous position by hand stands in for a drag already under way, so CameraMove
    // sees a movement of exactly `pixels`.
    const Vec2 from{400, 300};
    rifle.prevTouchPosition = from;
    const platform::Vec3 e = rifle.transform().localEulerAngles();
    rifle.CameraMove(from + pixels);
    // The remainder brings a difference into -180 to 180, so a turn from 359 to 1 degree reads as
    // 2 and not as -358. The vertical part is subtracted the other way round because the x angle
    // falls as the view rises.
    return {std::remainder(rifle.endLocalEulerAngle.y - e.y, 360.0f),
            std::remainder(e.x - rifle.endLocalEulerAngle.x, 360.0f)};
}

TEST_F(SettingsTest, TheSensitivityMultipliersScaleADragsAimStepInTheirOwnView) {
    GameManager& gm = *GameManager::instance();
    gm.InGame();
    PlayerController& rifle = *gm.CurrentStage()->PlayerController();
    const auto stepIn = [&](SniperState view, Vec2 pixels) {
        gm.ChangeSniperState(view);
        game->StepFrames(30);  // the zoom arrives
        return DragStep(rifle, pixels);
    };
    // These two steps, taken before any setting is changed, are the baselines that the factors in
    // the table multiply.
    const Vec2 crosshair = stepIn(SniperState::Crosshair, {100, 40});
    EXPECT_NEAR(crosshair.x, 100 * rifle.normalDPI, 1e-4f);
    EXPECT_NEAR(crosshair.y, 40 * rifle.normalDPI, 1e-4f);
    const Vec2 scope = stepIn(SniperState::Scope, {100, 40});
    EXPECT_NEAR(scope.x, 100 * rifle.zoomDPI, 1e-4f);

    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(Settings&);
        Vec2 crosshairFactor;  // right and up, against the defaults
        Vec2 scopeFactor;
    };
    // A factor of 0.25 makes a 100-pixel drag in the scope turn the rifle as far as 25 pixels did
    // before, and leaves the crosshair view alone. Inversion flips only the upward part, in both
    // views.
    const Case cases[] = {
        {"crosshair x2.5", [](Settings& s) { s.crosshairSensitivity = 2.5f; }, {2.5f, 2.5f}, {1, 1}},
        {"scope x0.25", [](Settings& s) { s.scopeSensitivity = 0.25f; }, {1, 1}, {0.25f, 0.25f}},
        {"both x4", [](Settings& s) { s.crosshairSensitivity = s.scopeSensitivity = 4; }, {4, 4}, {4, 4}},
        {"inverted", [](Settings& s) { s.invertVerticalAim = true; }, {1, -1}, {1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset a case would inherit the one before it: the 2.5 of the first would
        // still be on when the second expects a crosshair factor of 1.
        CurrentSettings() = {};
        c.change(CurrentSettings());
        const Vec2 inCrosshair = stepIn(SniperState::Crosshair, {100, 40});
        EXPECT_NEAR(inCrosshair.x, crosshair.x * c.crosshairFactor.x, 1e-4f);
        EXPECT_NEAR(inCrosshair.y, crosshair.y * c.crosshairFactor.y, 1e-4f);
        const Vec2 inScope = stepIn(SniperState::Scope, {100, 40});
        EXPECT_NEAR(inScope.x, scope.x * c.scopeFactor.x, 1e-4f);
        EXPECT_NEAR(inScope.y, scope.y * c.scopeFactor.y, 1e-4f);
    }

    // Following the field of view, a drag moves the picture by the same share of the screen in
    // the scope as in the crosshair view: the turn shrinks with the tangent of half the view.
    CurrentSettings() = {};
    CurrentSettings().scopeFollowsFieldOfView = true;
    const Vec2 followed = stepIn(SniperState::Scope, {100, 40});
    const float fov = rifle.PlayerCamera()->fieldOfView;
    EXPECT_NEAR(fov, rifle.zoomFovValue, 0.05f);
    // For views of 60 and 10 degrees this would be tan 5 / tan 30, about 0.15. The share applies
    // to the crosshair step, so zoomDPI plays no part in the expected value.
    const float share = std::tan(glm::radians(fov) / 2) / std::tan(glm::radians(rifle.originFovValue) / 2);
    EXPECT_NEAR(followed.x, crosshair.x * share, 1e-4f);
    EXPECT_NEAR(followed.y, crosshair.y * share, 1e-4f);
    // The scope multiplier still works on top of the share, so 2 doubles the followed step.
    CurrentSettings().scopeSensitivity = 2;
    EXPECT_NEAR(stepIn(SniperState::Scope, {100, 40}).x, 2 * crosshair.x * share, 1e-4f);
    EXPECT_NEAR(stepIn(SniperState::Crosshair, {100, 40}).x, crosshair.x, 1e-4f)
        << "the crosshair view keeps its own";
}

TEST(SettingsBootTest, TheSettingsFileIsReadAtBootAndPutIntoEffect) {
    // Locals are destroyed in reverse order, so the game declared further down is gone before the
    // folder it uses.
    TempFolder folder;
    WriteFile(folder / "settings.json",
              R"({"masterVolume": 30, "ambienceVolume": 55, "frameRateCap": 144, "language": "de",
                  "crosshairSensitivity": 2})");
    Harness::Options options;
    options.userDir = folder.path();
    Harness game(options);
    ASSERT_TRUE(game.booted());
    game.StepFrames(2);
    // No screen has been opened, so these values can only have come from the boot itself.
    const platform::audio::Mixer& mixer = platform::audio::Audio::Get().mixer();
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(mixer.volume(Bus::Ambience), 0.55f);
    EXPECT_EQ(game.runtime().time().targetFrameRate, 144);
    EXPECT_EQ(InterfaceLanguage(), LanguageType::DE);
    EXPECT_EQ(CurrentSettings().crosshairSensitivity, 2);
}

}  // namespace
}  // namespace longshot::testing_support
