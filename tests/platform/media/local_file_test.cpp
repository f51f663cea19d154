/*
 * Asks LocalFileInside about paths in, beside and leading out of a temporary folder. An accepted
 * path comes back as a path, a refused one as nullopt.
 */
#include "platform/media/local_file.h"

#include <gtest/gtest.h>

#include "platform/storage/temp_folder.h"

namespace platform::media {
namespace {

TEST(LocalFile, OnlyPlainPathsThatStayInsideTheFolderAreLocalFiles) {
    testing_support::TempFolder root;
    const std::filesystem::path folder = root / "cache";
    testing_support::WriteFile(folder / "a.mp4", "x");
    testing_support::WriteFile(root / "outside.mp4", "x");
    // The link leads from the cache folder back to its parent, so cache/up/outside.mp4 looks
    // inside by its text but resolves outside. A plain prefix comparison would accept it.
    std::filesystem::create_directory_symlink(root.path(), folder / "up");

    EXPECT_EQ(LocalFileInside((folder / "a.mp4").string(), folder), folder / "a.mp4");
    EXPECT_EQ(LocalFileInside((folder / "a.mp4").string(), folder.string() + "/"), folder / "a.mp4");
    for (const std::string& refused : {
             (folder / ".." / "outside.mp4").string(),
             (folder / "up" / "outside.mp4").string(),
             (root / "outside.mp4").string(),
             folder.string(),
             "file://" + (folder / "a.mp4").string(),
             std::string("http://127.0.0.1/a.mp4"),
             "concat:" + (folder / "a.mp4").string() + "|" + (root / "outside.mp4").string(),
             std::string(),
         }) {
        EXPECT_EQ(LocalFileInside(refused, folder), std::nullopt) << refused;
    }
}

}  // namespace
}  // namespace platform::media
