#include "platform/input/input_recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace platform::input {
namespace {

class RecordingFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() / ("longshot-recording-" + std::to_string(::getpid()));
    }
    void TearDown() override { std::filesystem::remove(file); }
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    std::filesystem::path file;
};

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
    };
    for (const auto& [text, says] : cases) {
        Write(text);
        std::string error;
        EXPECT_EQ(InputReplay::Open(file, error), nullptr) << text;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace platform::input
