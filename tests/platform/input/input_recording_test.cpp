/*
 * Checks that recorded input survives the trip through a file. A recording is text with a header
 * on its first line and one frame on each line after it. Some tests write such text by hand and
 * open it with InputReplay, for good and for damaged content. The last one attaches an
 * InputRecorder to a running Runtime, then attaches a replay of its file to a second Runtime and
 * compares what a system reads there.
 */
#include "platform/input/input_recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "platform/frame/runtime.h"
#include "platform/render/screen.h"

namespace platform::input {
namespace {

class RecordingFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() / ("longshot-recording-" + std::to_string(::getpid()));
    }
    void TearDown() override { std::filesystem::remove(file); }
    // Replaces the file's earlier content. The stream is a temporary, so the file is closed by the
    // end of the statement and can be opened at once.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    std::filesystem::path file;
};

// Neither constant ends in a line break; the tests add them, which decides the line number an
// error should name.
constexpr const char* kHeader = R"({"recording":1,"seed":9,"width":800,"height":600})";
constexpr const char* kFrame =
    R"({"dt":0.02,"touches":[[0,10.5,20]],"pointer":[10.5,20],"screen":[800,600]})";

TEST_F(RecordingFileTest, ReadsTheHeaderAndEveryFrame) {
    Write(std::string(kHeader) + "\n" + kFrame + "\n" + kFrame + "\n");
    std::string error;
    const auto replay = InputReplay::Open(file, error);
    ASSERT_NE(replay, nullptr) << error;
    EXPECT_EQ(replay->header().seed, 9u);
    EXPECT_EQ(replay->header().width, 800);
    // The length of the first frame is known before the replay is attached or any frame has run.
    EXPECT_FLOAT_EQ(replay->nextFrameSeconds(), 0.02f);
    EXPECT_FALSE(replay->finished());
}

TEST_F(RecordingFileTest, ADamagedRecordingIsAnErrorNamingItsLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "is empty"},
        {"not json\n", "line 1"},
        {R"({"recording":2,"seed":1,"width":1,"height":1})", "line 1"},
        {std::string(kHeader) + "\n" + kFrame + "\n{\"dt\":0.02}\n", "line 3"},
        {std::string(kHeader) + "\n" + R"({"dt":-1,"touches":[],"pointer":[0,0],"screen":[800,600]})",
         "line 2"},
        {std::string(kHeader) + "\n" + R"({"dt":0.02,"touches":[],"pointer":[0,0],"screen":[0,600]})",
         "line 2"},
        {std::string(kHeader) + "\n" +
             R"({"dt":0.02,"touches":[],"pointer":[0,0],"screen":[800,600],"keys":[[99,false]]})",
         "unknown key"},
    };
    for (const auto& [text, says] : cases) {
        Write(text);
        std::string error;
        EXPECT_EQ(InputReplay::Open(file, error), nullptr) << text;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

// What the game reads of the desktop input in one frame, as "key+shift" words, right clicks and notches.
struct DesktopFrame {
    std::vector<std::string> keys;
    int right = 0;
    int wheel = 0;
    // Lets whole runs be compared as vectors of frames.
    bool operator==(const DesktopFrame&) const = default;
};

DesktopFrame ReadDesktopInput() {
    DesktopFrame frame{{}, rightClicks(), wheelSteps()};
    for (const KeyPress& press : keyPresses()) {
        frame.keys.push_back(std::to_string(static_cast<int>(press.key)) + (press.shift ? "+shift" : ""));
    }
    return frame;
}

TEST_F(RecordingFileTest, KeysRightClicksAndTheWheelReplayOnTheirFramesAndOnlyThose) {
    {
        // The inner scope ends the recording before the file is read. The recorder is declared
        // after its runtime and so is destroyed before it.
        Runtime runtime;
        Screen::SetSize(800, 600);
        std::string error;
        const auto recorder = InputRecorder::Open(file, {.seed = 1, .width = 800, .height = 600}, error);
        ASSERT_NE(recorder, nullptr) << error;
        recorder->Attach(runtime);
        runtime.Frame(0.02f);
        // Input that arrives between two frames belongs to the next one, here the second. The
        // third frame is recorded to show that nothing is repeated.
        PressKey(Key::Escape);
        PressKey(Key::Tab, true);
        ClickRight();
        TurnWheel(-2);
        runtime.Frame(0.02f);
        runtime.Frame(0.02f);
    }
    std::string error;
    const auto replay = InputReplay::Open(file, error);
    ASSERT_NE(replay, nullptr) << error;
    Runtime runtime;
    replay->Attach(runtime);
    std::vector<DesktopFrame> seen;
    // Events systems run after the input phase, so they see the input replayed for the current
    // frame.
    runtime.AddSystem(FramePhase::Events, [&](float) { seen.push_back(ReadDesktopInput()); });
    PressKey(Key::Enter);  // the watcher's own key is no part of the recorded run
    while (!replay->finished()) {
        // Each frame is run at its recorded length, which has to be asked for before the frame is
        // played.
        runtime.Frame(replay->nextFrameSeconds());
    }
    const DesktopFrame none;
    EXPECT_EQ(seen, (std::vector<DesktopFrame>{none, {{"0", "1+shift"}, 1, -2}, none}));
}

}  // namespace
}  // namespace platform::input
