/*
 * Checks where the program finds its folders: the data folder follows SetDataFolder and the
 * platform kind, and the per-user ones follow the current UserDirs. The settings belong to the
 * run, so a new Runtime is back at the defaults.
 */
#include "platform/storage/app_folders.h"

#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/storage/user_dirs.h"

namespace platform::storage {
namespace {

TEST(AppFolders, TheDataFolderIsAPathOnDesktopAndAFileUrlOnAndroid) {
    Runtime run;
    // The slash at the end is dropped when the folder is read back.
    SetDataFolder("/opt/long shot/data/");
    EXPECT_EQ(DataFolder(), "/opt/long shot/data");
    SetPlatformKind(PlatformKind::Android);
    // The same folder as a URL, with its space escaped as %20.
    EXPECT_EQ(DataFolder(), "file:///opt/long%20shot/data");
    SetPlatformKind(PlatformKind::Desktop);
    // A relative folder is resolved against the current directory.
    SetDataFolder("relative");
    EXPECT_EQ(DataFolder(), (std::filesystem::current_path() / "relative").string());
}

TEST(AppFolders, PerUserFoldersFollowTheUsersFolders) {
    Runtime run;
    SetCurrentUserDirs(UserDirs::Under("/home/player/longshot"));
    EXPECT_EQ(PersistentDataFolder(), "/home/player/longshot/files");
    EXPECT_EQ(DocumentsFolder(), "/home/player/longshot/cache");
}

TEST(AppFolders, EveryFolderIsTheRunsAndTheNextRunStartsFromTheDefaults) {
    {
        Runtime run;
        SetDataFolder("/opt/longshot/data");
        SetPlatformKind(PlatformKind::Android);
        SetCurrentUserDirs(UserDirs::Under("/home/player/longshot"));
    }
    Runtime next;
    EXPECT_EQ(DataFolder(), std::filesystem::current_path().string());
    EXPECT_EQ(CurrentPlatformKind(), PlatformKind::Desktop);
    EXPECT_EQ(PersistentDataFolder(), UserDirs::FromEnvironment().data / "files");
}

}  // namespace
}  // namespace platform::storage
