/*
 * Restores and saves two records in the preference store. Progress passes from record to JSON to
 * AES256Cipher to the store, and back through DecodeProgress; the other record is stored as plain
 * JSON. Load restores both before it runs the callback. During that restore, an unreadable value
 * is first copied aside by KeepUnreadable, and its own key is overwritten only if the copy
 * succeeded.
 */
#include "data/UserDataManager.h"

#include <spdlog/fmt/fmt.h>

#include "data/AES256Cipher.h"
#include "platform/log/log.h"
#include "platform/storage/json_record.h"
#include "platform/storage/preference_store.h"
#include "save_key.h"

namespace longshot {
namespace {

constexpr std::string_view kGameDataKey = "GameData";
constexpr std::string_view kEtcUserInfoKey = "EtcUserInfo";

}  // namespace

void UserDataManager::Load(std::function<void()> complete) {
    RestoreUserData();
    RestoreEtcInfo();
    complete();
}

void UserDataManager::RestoreUserData() {
    const std::string stored = platform::storage::Preferences().GetString(kGameDataKey);
    userData = UserData{};
    bool keep = true;  // false when an unreadable value could not be kept: then nothing overwrites it
    // An empty value counts as no record, not as damage, which is what lets ResetData clear a key
    // by writing an empty text.
    if (!stored.empty()) {
        std::string whyNot;
        const std::optional<UserData> record = DecodeProgress(stored, whyNot);
        if (record) {
            userData = *record;
        } else {
            const std::optional<std::string> aside = KeepUnreadable(kGameDataKey, stored);
            keep = aside.has_value();
            platform::log::Error("The saved progress cannot be read ({}); {} and the game starts at stage 1",
                                 whyNot,
                                 aside ? "it is kept under " + *aside : std::string("it is left as it is"));
        }
    }
    // Stage numbers start at 1, so the 0 of a fresh record, or a stored negative number, becomes
    // 1.
    if (userData.currentStageNo <= 0) {
        userData.currentStageNo = 1;
    }
    if (keep) {
        Save();
    }
}

std::optional<UserData> UserDataManager::DecodeProgress(std::string_view stored, std::string& whyNot) {
    const std::optional<std::string> json = AES256Cipher::AES_decrypt(stored, kSaveKey, &whyNot);
    if (!json) {
        return std::nullopt;
    }
    std::optional<UserData> record = platform::storage::FromJson<UserData>(*json, whyNot);
    if (!record) {
        // Replaces the parser's own message, so the log shows either the cipher's reason or this
        // one.
        whyNot = "it is not a progress record";
    }
    return record;
}

// Unlike the progress, a record that reads well is not written back; only an absent or unreadable
// one is replaced.
void UserDataManager::RestoreEtcInfo() {
    const std::string stored = platform::storage::Preferences().GetString(kEtcUserInfoKey);
    if (stored.empty()) {
        SaveEtcInfo();
        return;
    }
    std::string error;
    if (const std::optional<UserEtcInfo> record = platform::storage::FromJson<UserEtcInfo>(stored, error)) {
        userEtcInfo = *record;
        return;
    }
    const std::optional<std::string> aside = KeepUnreadable(kEtcUserInfoKey, stored);
    platform::log::Error("The saved {} cannot be read ({}); {}", kEtcUserInfoKey, error,
                         aside ? "it is kept under " + *aside : std::string("it is left as it is"));
    if (aside) {
        userEtcInfo = UserEtcInfo{};
        SaveEtcInfo();
    }
}

// Tries the keys in order until one holds this same value or is empty. A value seen before returns
// its existing key without a second copy, while a different one moves on to
// "GameData.unreadable.2". The value must not be empty, as it would match a free key at once; both
// callers check this.
std::optional<std::string> UserDataManager::KeepUnreadable(std::string_view key, const std::string& value) {
    platform::storage::PreferenceStore& store = platform::storage::Preferences();
    // Each distinct unreadable value gets a key of its own: "GameData.unreadable", then ".2", ".3"...
    for (int n = 1;; ++n) {
        const std::string aside =
            n == 1 ? fmt::format("{}.unreadable", key) : fmt::format("{}.unreadable.{}", key, n);
        const std::string held = store.GetString(aside);
        if (held == value) {
            return aside;
        }
        if (held.empty()) {
            return store.SetString(aside, value) ? std::optional(aside) : std::nullopt;
        }
    }
}

void UserDataManager::CurrentStageNo(int value) {
    userData.currentStageNo = value;
    Save();
}

void UserDataManager::Save() {
    const std::optional<std::string> encrypted =
        AES256Cipher::AES_encrypt(platform::storage::ToJson(userData), kSaveKey);
    // Returning before the store is touched leaves the previously saved progress in place.
    if (!encrypted) {
        platform::log::Error("The progress could not be encrypted; it is not saved");
        return;
    }
    platform::storage::Preferences().SetString(kGameDataKey, *encrypted);
}

void UserDataManager::SaveEtcInfo() {
    platform::storage::Preferences().SetString(kEtcUserInfoKey, platform::storage::ToJson(userEtcInfo));
}

// Changes the store only. A live manager keeps its record in memory, and its next Save writes that
// progress back.
void UserDataManager::ResetData() {
    platform::storage::PreferenceStore& store = platform::storage::Preferences();
    store.SetString(kGameDataKey, "");
    store.SetString(kEtcUserInfoKey, "");
}

}  // namespace longshot
