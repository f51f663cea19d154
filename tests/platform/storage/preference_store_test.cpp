/*
 * Runs the preference store against real SQLite files in temporary folders. Values are followed
 * from Set through closing and reopening, then read from the table with the separate sqlite3
 * program. Other tests put something unusable at the store's path and expect it to be renamed,
 * reported once and replaced, or expect a store in memory when no file can be made. Log captures
 * are opened before the store, so they collect what opening it reports.
 */
#include "platform/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/storage/temp_folder.h"
#include "platform/storage/user_dirs.h"

namespace platform::storage {
namespace {

using testing_support::CommandOutput;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Lists what Open renamed out of the way, so a test can count the moved stores and look inside
// them.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // SQLite's -wal and -shm side files would otherwise count as further stores.
        if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-") &&
            !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(PreferenceStore, KeepsTextAndIntValuesAcrossReopeningInTheDocumentedTable) {
    TempFolder folder;
    const std::filesystem::path file = folder / "prefs.sqlite3";
    {
        log::Capture capture;
        auto store = PreferenceStore::Open(file);
        EXPECT_FALSE(store->inMemory());
        EXPECT_TRUE(store->SetString("GameData", "한국어 \"text\"\n"));
        EXPECT_TRUE(store->SetInt("ingamebannerTime", -5));
        EXPECT_TRUE(store->SetString("Empty", ""));
        EXPECT_TRUE(store->SetInt("Replaced", 1));
        EXPECT_TRUE(store->SetInt("Replaced", 2));
        EXPECT_TRUE(capture.lines().empty());
    }
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetString("GameData"), "한국어 \"text\"\n");
    EXPECT_EQ(store->GetInt("ingamebannerTime"), -5);
    EXPECT_EQ(store->GetInt("Replaced"), 2);
    EXPECT_EQ(store->GetString("Empty", "fallback"), "");
    // A missing key, or one of the other kind, reads as the fallback.
    EXPECT_EQ(store->GetString("Missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("GameData", 7), 7);
    EXPECT_EQ(store->GetString("ingamebannerTime", "fallback"), "fallback");

    // The store is still open here, so its values are saved before a second process reads the
    // file.
    store->Save();
    // Keys sort by byte, so ingamebannerTime comes after the capitalised names. GameData ends in
    // its own newline, hence the blank line after it.
    EXPECT_EQ(
        CommandOutput("sqlite3 '" + file.string() + "' 'SELECT key, kind, value FROM prefs ORDER BY key'"),
        "Empty|string|\nGameData|string|한국어 \"text\"\n\nReplaced|int|2\ningamebannerTime|int|-5\n");
}

TEST(PreferenceStore, TheGameStoreIsTheRunsInItsUserDataFolder) {
    TempFolder folder;
    {
        Runtime run;
        SetCurrentUserDirs(UserDirs::Under(folder.path()));
        EXPECT_EQ(Preferences().file(), folder / "prefs.sqlite3");
        Preferences().SetInt("n", 3);
        TempFolder other;
        SetCurrentUserDirs(UserDirs::Under(other.path()));
        // Preferences() follows the current folders: the other folder has no n, and switching back
        // finds the 3 again.
        EXPECT_EQ(Preferences().GetInt("n", 0), 0);
        SetCurrentUserDirs(UserDirs::Under(folder.path()));
        EXPECT_EQ(Preferences().GetInt("n", 0), 3);
    }
    // The next run starts from the environment's folders, not the last run's; on the same folder
    // it reads what the earlier run stored.
    Runtime next;
    EXPECT_EQ(CurrentUserDirs().data, UserDirs::FromEnvironment().data);
    SetCurrentUserDirs(UserDirs::Under(folder.path()));
    EXPECT_EQ(Preferences().GetInt("n", 0), 3);
}

// Runs `check` as an unprivileged user if this test runs as root, for whom nothing is read-only.
bool AsUnprivilegedUser(const std::filesystem::path& folder, const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    // mkdtemp makes a folder for its owner alone; the other user needs write access here to rename
    // the store and create a new one.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    // Only the child gives up root, which it could not take back. A failed EXPECT there would not
    // reach the parent, so the result travels as the exit status.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since after setuid the process may no longer change it. _exit then
        // skips destructors, so the child does not delete the parent's temporary folder.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PreferenceStore, AFileThatIsNoUsableStoreIsMovedAsideAndAFreshStoreIsUsed) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string keptValue;  // what the fresh store carries over from the old file
        // Root ignores mode 0444, so this case has to run as another user.
        bool readOnly = false;
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [](const auto& file) { WriteFile(file, std::string("\x13\x37 not a database\xFF", 19)); }, ""},
        {"empty", [](const auto& file) { WriteFile(file, ""); }, ""},
        {"a folder", [](const auto& file) { std::filesystem::create_directories(file / "inside"); }, ""},
        {"read-only",
         [](const auto& file) {
             PreferenceStore::Open(file)->SetString("GameData", "saved");
             ::chmod(file.c_str(), 0444);
         },
         "saved", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path file = folder / "prefs.sqlite3";
        c.make(file);
        // A folder has no bytes to compare, so its check looks for the inner folder instead.
        const std::string before = std::filesystem::is_regular_file(file) ? ReadFile(file) : "";
        const auto check = [&] {
            log::Capture capture;
            auto store = PreferenceStore::Open(file);
            const std::vector<std::filesystem::path> aside = MovedAside(folder.path());
            // Opening the file a second time while the first store is open shows that the value
            // reached the file, not just memory.
            const bool fresh = !store->inMemory() && store->GetString("GameData") == c.keptValue &&
                               store->SetInt("after", 1) && PreferenceStore::Open(file)->GetInt("after") == 1;
            const bool movedIntact = aside.size() == 1 && (std::filesystem::is_directory(aside[0])
                                                               ? std::filesystem::exists(aside[0] / "inside")
                                                               : ReadFile(aside[0]) == before);
            // The capture spans both Open calls, so a count of 1 also shows that the fresh store
            // reopens without another error.
            return fresh && movedIntact && capture.Count(log::Level::Error) == 1 &&
                   capture.Contains("moved to prefs.sqlite3.damaged-");
        };
        EXPECT_TRUE(c.readOnly ? AsUnprivilegedUser(folder.path(), check) : check());
    }
}

TEST(PreferenceStore, WithNoPlaceForAStoreItLivesInMemoryForTheRun) {
    TempFolder folder;
    WriteFile(folder / "blocker", "a file where the folder should be");
    log::Capture capture;
    // The parent path is a regular file, so neither the folder nor the database can be created.
    auto store = PreferenceStore::Open(folder / "blocker" / "prefs.sqlite3");
    EXPECT_TRUE(store->inMemory());
    EXPECT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_TRUE(capture.Contains("kept in memory for this run"));
    EXPECT_TRUE(store->SetString("GameData", "x"));
    EXPECT_EQ(store->GetString("GameData"), "x");
    EXPECT_EQ(ReadFile(folder / "blocker"), "a file where the folder should be");
}

}  // namespace
}  // namespace platform::storage
