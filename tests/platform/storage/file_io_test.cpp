/*
 * Checks whole-file reads and writes on a real temporary folder: bytes come back unchanged, and a
 * failed call leaves a reason in the caller's error string.
 */
#include "platform/storage/file_io.h"

#include <gtest/gtest.h>

#include "platform/storage/temp_folder.h"

namespace platform::storage {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

TEST(FileIo, WritesReplaceWholeFilesAndLeaveNothingElseBehind) {
    TempFolder folder;
    const std::filesystem::path file = folder / "deep/er/banner.png";
    // The length 8 is given because the zero byte in the middle would end a plain literal.
    const std::string bytes("\x89PNG\0\r\n\x1a", 8);
    std::string error;
    ASSERT_TRUE(WriteAllBytes(file, bytes, error)) << error;
    EXPECT_EQ(ReadAllBytes(file, error), bytes);
    ASSERT_TRUE(WriteAllBytes(file, "shorter", error)) << error;
    EXPECT_EQ(ReadAllBytes(file, error), "shorter");
    // One entry means no temporary file is left beside the result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(FileIo, FailuresSayWhyAndTouchNothing) {
    TempFolder folder;
    WriteFile(folder / "blocker", "kept");
    std::string error;
    EXPECT_FALSE(ReadAllBytes(folder / "missing", error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    error.clear();
    EXPECT_FALSE(ReadAllBytes(folder.path(), error));
    EXPECT_NE(error.find("folder"), std::string::npos);
    error.clear();
    // A regular file stands where the parent folder would go, so no folder can be created.
    EXPECT_FALSE(WriteAllBytes(folder / "blocker" / "file", "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadAllBytes(folder / "blocker", error), "kept");
}

}  // namespace
}  // namespace platform::storage
