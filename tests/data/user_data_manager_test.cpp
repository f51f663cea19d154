/*
 * Follows the player's progress through the preference store across restarts of the app. Start
 * ends the current run, begins another on the same user folder and loads, so whatever a later run
 * knows can only have come from storage. Progress is kept encrypted in GameData, and a second
 * record, EtcUserInfo, as plain JSON. The tests cover first start, odd stage numbers, unreadable
 * records that are set aside, and agreement with the sqlite3 and openssl commands.
 */
#include <gtest/gtest.h>

#include "data/AES256Cipher.h"
#include "data/UserDataManager.h"
#include "platform/log/log.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/temp_folder.h"
#include "platform/storage/user_dirs.h"
#include "save_key.h"

namespace longshot {
namespace {

using platform::log::Capture;
using platform::log::Level;
using platform::storage::Preferences;
using testing_support::CommandOutput;
using testing_support::TempFolder;

// What the game writes for stage 1 under the shipped save key, worked out once with the openssl
// command. A different text here means a changed key, and every player's saved progress unreadable.
constexpr std::string_view kStageOneUnderTheShippedKey = "HVUJ+ulZDoFrjdZbzvqqHltKhQhsG4p+4hKHWUE6Yig=";

// The same JSON and key give the same text every time, and the comparisons with stored values
// below rely on that. The result is dereferenced without a check, so encryption has to succeed
// here.
std::string Encrypted(std::string_view json) {
    return *AES256Cipher::AES_encrypt(json, kSaveKey);
}

std::string KeyHex() {
    std::string hex;
    // Reading the bytes as unsigned keeps those from 0x80 up from being formatted as negative
    // numbers, and the fixed width of two keeps leading zeros, so each byte gives exactly two
    // digits for openssl.
    for (const unsigned char c : kSaveKey) {
        hex += fmt::format("{:02x}", c);
    }
    return hex;
}

class UserDataManagerTest : public ::testing::Test {
  protected:
    UserDataManagerTest() { BeginRun(); }

    // A new run on the test's user folder, as the app boots one; the old run ends first.
    void BeginRun() {
        // The old runtime has to be gone before the new one is built. Assigning directly would
        // construct the new one first, and two would exist for a moment.
        runtime_.reset();
        runtime_ = std::make_unique<platform::Runtime>();
        platform::SetCurrentUserDirs(platform::UserDirs::Under(user_.path()));
    }

    // Starts the game's progress as a fresh start of the app would: a new run, a new service.
    UserDataManager& Start() {
        BeginRun();
        UserDataManager& manager = *UserDataManager::instance();
        int completions = 0;
        // The callback writes to a local, so Load has to complete before it returns, which the
        // check below confirms along with there being just one call. The returned reference holds
        // only until the next BeginRun.
        manager.Load([&] { ++completions; });
        EXPECT_EQ(completions, 1);
        return manager;
    }

    // Lives as long as the test, while runs come and go on top of it; this is what carries the
    // preferences from one run to the next.
    TempFolder user_;
    std::unique_ptr<platform::Runtime> runtime_;
};

TEST_F(UserDataManagerTest, AFirstStartBeginsAtStageOneAndStoresBothRecords) {
    Capture capture;
    EXPECT_EQ(Start().CurrentStageNo(), 1);
    EXPECT_EQ(Preferences().GetString("GameData"), kStageOneUnderTheShippedKey);
    EXPECT_EQ(Preferences().GetString("EtcUserInfo"), "{}");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(UserDataManagerTest, AStageOfZeroOrLessOrNoneStartsAtOneAndIsRewritten) {
    for (const char* json : {"{\"currentStageNo\":0}", "{\"currentStageNo\":-4}", "{}", "{\"other\":3}"}) {
        // Set in the run that is still open; Start then ends that run, so the value also has to
        // survive the change of runs.
        Preferences().SetString("GameData", Encrypted(json));
        EXPECT_EQ(Start().CurrentStageNo(), 1) << json;
        EXPECT_EQ(Preferences().GetString("GameData"), Encrypted("{\"currentStageNo\":1}")) << json;
    }
}

TEST_F(UserDataManagerTest, AStageSetInOneRunIsWhereTheNextRunStarts) {
    Start().CurrentStageNo(5);
    // This Start has replaced the manager that was given the 5, so the number can only come from
    // the store.
    EXPECT_EQ(Start().CurrentStageNo(), 5);
    UserDataManager::ResetData();
    EXPECT_EQ(Preferences().GetString("GameData", "none"), "");
    EXPECT_EQ(Preferences().GetString("EtcUserInfo", "none"), "");
    EXPECT_EQ(Start().CurrentStageNo(), 1);
}

TEST_F(UserDataManagerTest, UnreadableProgressIsKeptAsideAndTheGameStartsAtStageOne) {
    // Each value fails one step later or in another way: the text encoding, the decryption, the
    // JSON, its shape, the type of the field, and its range, as 5000000000 does not fit a 32-bit
    // int. The second member is the part of the log line that names the reason.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not Base64 at all", "not Base64"},
        {"AAAAAAAAAAAAAAAAAAAAAA==", "does not decrypt"},
        {Encrypted("hello"), "not a progress record"},
        {Encrypted("[5]"), "not a progress record"},
        {Encrypted("{\"currentStageNo\":\"5\"}"), "not a progress record"},
        {Encrypted("{\"currentStageNo\":5000000000}"), "not a progress record"},
    };
    for (const auto& [stored, why] : cases) {
        SCOPED_TRACE(why);
        Preferences().SetString("GameData", stored);
        // Empties the slot for set-aside values, so that each case lands in it and not in the
        // numbered one that a second value goes to.
        Preferences().SetString("GameData.unreadable", "");
        // An unrelated preference, there to show that setting a record aside leaves the rest of
        // the store alone.
        Preferences().SetInt("ingamebannerTime", 77);
        Capture capture;
        EXPECT_EQ(Start().CurrentStageNo(), 1);
        EXPECT_EQ(Preferences().GetString("GameData.unreadable"), stored);
        EXPECT_EQ(Preferences().GetString("GameData"), Encrypted("{\"currentStageNo\":1}"));
        EXPECT_EQ(Preferences().GetInt("ingamebannerTime"), 77);
        ASSERT_EQ(capture.lines().size(), 1u);
        const std::string& line = capture.lines()[0].text;
        EXPECT_EQ(capture.lines()[0].level, Level::Error);
        EXPECT_NE(line.find(why), std::string::npos) << line;
        EXPECT_NE(line.find("GameData.unreadable"), std::string::npos) << line;
        // The log names the place where the value was kept but must contain neither the value
        // itself nor the key.
        EXPECT_EQ(line.find(stored), std::string::npos) << line;
        EXPECT_EQ(line.find(kSaveKey), std::string::npos);
    }
    // A second, different unreadable value does not push out the first.
    Preferences().SetString("GameData", "second damage");
    Start();
    // The loop did not clear the slot after its last case, so that case's value is still there and
    // the new one goes to the slot ending in .2.
    EXPECT_EQ(Preferences().GetString("GameData.unreadable"), cases.back().first);
    EXPECT_EQ(Preferences().GetString("GameData.unreadable.2"), "second damage");
}

TEST_F(UserDataManagerTest, AnUnreadableEtcUserInfoIsKeptAsideAndWrittenAfresh) {
    Preferences().SetString("EtcUserInfo", "{broken");
    Capture capture;
    Start();
    EXPECT_EQ(Preferences().GetString("EtcUserInfo.unreadable"), "{broken");
    EXPECT_EQ(Preferences().GetString("EtcUserInfo"), "{}");
    EXPECT_EQ(capture.Count(Level::Error), 1);
}

TEST_F(UserDataManagerTest, TheStoredProgressIsReadableByTheSqlite3AndOpensslCommands) {
    Start().CurrentStageNo(5);
    // Writes the preferences out, since sqlite3 reads the file from another process.
    Preferences().Save();
    const std::string store = Preferences().file().string();
    const std::string stored = CommandOutput(
        "sqlite3 '" + store + "' \"SELECT value FROM prefs WHERE key = 'GameData' AND kind = 'string'\"");
    // The command ends its output with a line break, which is added to the expected text.
    ASSERT_EQ(stored, Preferences().GetString("GameData") + "\n");
    const std::string openssl =
        "openssl enc -aes-256-cbc -K " + KeyHex() + " -iv 00000000000000000000000000000000";
    // The option -A makes openssl treat the Base64 as a single line, the form in which the game
    // stores it.
    EXPECT_EQ(CommandOutput("printf '%s' '" + Preferences().GetString("GameData") + "' | " + openssl +
                            " -d -base64 -A"),
              "{\"currentStageNo\":5}");

    // The other direction: openssl encrypts and the game reads. Using printf '%s' adds no line
    // break, which would otherwise be encrypted too and change the result.
    const std::string made =
        CommandOutput("printf '%s' '{\"currentStageNo\":7}' | " + openssl + " -base64 -A");
    EXPECT_EQ(made, Encrypted("{\"currentStageNo\":7}"));
    Preferences().SetString("GameData", made);
    EXPECT_EQ(Start().CurrentStageNo(), 7);
}

}  // namespace
}  // namespace longshot
