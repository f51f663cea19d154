/*
 * Writes one info and one error line while a file and a capture are both listening, then checks
 * that the two sinks received them.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace platform {
namespace {

TEST(Log, LinesReachCapturesAndTheLogFile) {
    const auto file =
        std::filesystem::temp_directory_path() / ("longshot-log-" + std::to_string(::getpid())) / "x.log";
    log::OpenFile(file);
    {
        log::Capture capture;
        log::Info("stage {}", 5);
        log::Error("no file {}", "Table/Table_NPC");
        EXPECT_TRUE(capture.Contains("stage 5"));
        EXPECT_EQ(capture.Count(log::Level::Error), 1);
        EXPECT_EQ(capture.Count(log::Level::Info), 1);
    }
    // The file is closed before it is read back, so the check does not depend on when lines are
    // flushed.
    log::CloseFile();
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_NE(text.str().find("[info] stage 5"), std::string::npos);
    EXPECT_NE(text.str().find("[error] no file Table/Table_NPC"), std::string::npos);
    std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace platform
