/*
 * Drives a window on SDL's offscreen driver through a runtime it is attached to. Tests put events
 * in SDL's queue or change a wanted setting, then let runtime.Frame, or window->WaitForEvents
 * while the game is paused, take them in. The results are read from the runtime, the input state,
 * the window or SDL itself. Nothing is expected to change at the push; it shows after the next
 * frame or wait.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/input/key_presses.h"
#include "platform/input/touch_input.h"
#include "platform/recorder.h"
#include "platform/render/display_mode.h"
#include "platform/render/gl_driver_pin.h"
#include "platform/render/screen.h"

namespace platform::render {
namespace {

using ::testing_support::AddRecorder;
using ::testing_support::Calls;

// The real window loop on SDL's offscreen video driver, fed with events as the desktop would send them.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads this variable when its video subsystem starts, so it is set before the window
        // opens. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Calls().clear();
        std::string error;
        window = Window::Open({.width = 320, .height = 200}, error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // window.
        ASSERT_NE(window, nullptr) << error;
        testing_support::PinGlDriver();
        window->Attach(runtime);
        AddRecorder(*runtime.scene().CreateObject("Listener"), "r");
    }

    // SDL_PushEvent copies the event into the queue, so a local one will do. It returns 1 when
    // queued, 0 when filtered out and a negative number on error.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void PushWindowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        Push(e);
    }
    static int Count(const std::string& call) {
        return static_cast<int>(std::count(Calls().begin(), Calls().end(), call));
    }

    Runtime runtime;
    // Declared after the runtime and so destroyed before it, while the runtime it was attached to
    // still exists.
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, FocusAndMinimisingPauseAndResumeTheGame) {
    runtime.Frame(1 / 60.0f);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    runtime.Frame(1 / 60.0f);
    EXPECT_TRUE(runtime.paused());
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Focus is back but the window is still minimised, so one of the two reasons to pause remains.
    // Only the restore below lifts it.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->WaitForEvents(10);  // a paused game runs no frames, only waits for events
    EXPECT_TRUE(runtime.paused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window->WaitForEvents(10);
    EXPECT_FALSE(runtime.paused());
    // Losing focus and being minimised overlap into a single pause, so each hook runs once.
    EXPECT_EQ(Count("r.paused"), 1);
    EXPECT_EQ(Count("r.resumed"), 1);
}

TEST_F(WindowTest, ClosingTheWindowAsksTheGameToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    runtime.Frame(1 / 60.0f);
    EXPECT_TRUE(runtime.quitRequested());
}

TEST_F(WindowTest, F11AndAltEnterSwitchFullScreen) {
    const auto press = [](SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        Push(e);
    };
    ASSERT_FALSE(window->fullscreen());
    press(SDLK_F11, KMOD_NONE);
    runtime.Frame(1 / 60.0f);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(WantedDisplayMode().fullscreen) << "the switch is the run's wanted mode now";
    press(SDLK_RETURN, KMOD_LALT);
    runtime.Frame(1 / 60.0f);
    EXPECT_FALSE(window->fullscreen());
    // Return without Alt must not switch. The window is out of full screen by now, so a wrong
    // toggle would show as true.
    press(SDLK_RETURN, KMOD_NONE);
    runtime.Frame(1 / 60.0f);
    EXPECT_FALSE(window->fullscreen());
}

TEST_F(WindowTest, TheWindowFollowsTheWantedDisplayMode) {
    WantedDisplayMode() = {.fullscreen = true, .verticalSync = false};
    runtime.Frame(1 / 60.0f);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    WantedDisplayMode() = {.fullscreen = false, .verticalSync = true};
    runtime.Frame(1 / 60.0f);
    EXPECT_FALSE(window->fullscreen());
    // Any non-zero interval passes, since SDL reports 1 for vertical sync and -1 for its adaptive
    // kind.
    EXPECT_NE(SDL_GL_GetSwapInterval(), 0);
}

TEST_F(WindowTest, EscapeIsAKeyPressOfTheFrameItArrivesIn) {
    bool seen = false;
    // Overwrites seen in every frame, so the second frame can turn it back to false.
    runtime.AddSystem(FramePhase::Events, [&seen](float) { seen = input::KeyPressed(input::Key::Escape); });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    Push(e);
    runtime.Frame(1 / 60.0f);
    EXPECT_TRUE(seen);
    runtime.Frame(1 / 60.0f);
    EXPECT_FALSE(seen) << "forgotten by the next frame";
}

TEST_F(WindowTest, NeverSleepKeepsTheScreenSaverOff) {
    runtime.SetSleepTimeout(SleepTimeout::NeverSleep);
    runtime.Frame(1 / 60.0f);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    runtime.SetSleepTimeout(SleepTimeout::SystemSetting);
    runtime.Frame(1 / 60.0f);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(WindowTest, TheMouseBecomesATouchAndTheScreenIsTheDrawableSize) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 50;
    Push(down);
    runtime.Frame(1 / 60.0f);
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 200);
    ASSERT_EQ(input::touchCount(), 1);
    // SDL counts y from the top and touches count it from the bottom: 200 - 50 = 150.
    EXPECT_EQ(input::touches()[0].position, Vec2(30, 150));
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);
    runtime.Frame(1 / 60.0f);
    EXPECT_EQ(input::touchCount(), 0);
}

TEST_F(WindowTest, AScreenshotOfTheWindowIsAPngOfTheDrawableSize) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "longshot-window-test.png";
    std::string error;
    ASSERT_TRUE(window->Screenshot(file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The size fields end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type, then 4
    // each for width and height. This keeps be32(20) inside the string.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // PNG numbers are big-endian: 320 is stored as 0, 0, 1, 64, and 1 * 256 + 64 = 320. The casts
    // matter where char is signed, as 200 would otherwise be read as -56 and fill the upper bits.
    const auto be32 = [&](size_t at) {
        return (static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
               (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 320);
    EXPECT_EQ(be32(20), 200);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace platform::render
