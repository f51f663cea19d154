#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ServiceSingleton.h"
#include "data/UserData.h"

namespace longshot {

// Keeps the player's progress, the stage to play next, in the preference store as encrypted JSON
// under "GameData", and a record of other information as plain JSON under "EtcUserInfo".
// A stored value that cannot be read is kept under "<key>.unreadable" and the game starts afresh.
class UserDataManager : public ServiceSingleton<UserDataManager> {
  public:
    // Restores both records (stage 1 when nothing usable is stored), writes them back, then calls
    // `complete` before returning.
    void Load(std::function<void()> complete) override;

    int CurrentStageNo() const { return userData.currentStageNo; }
    // Sets the stage to play and saves at once.
    void CurrentStageNo(int value);

    void Save();
    void SaveEtcInfo();
    // Empties both keys, so that the next start begins at stage 1.
    static void ResetData();
    // The progress record of a stored "GameData" value (Base64 of the encrypted JSON), or none
    // with `whyNot` set.
    static std::optional<UserData> DecodeProgress(std::string_view stored, std::string& whyNot);

  private:
    void RestoreUserData();
    void RestoreEtcInfo();
    // Copies an unreadable `value` of `key` to a key of its own before anything overwrites it;
    // returns that key, or none when it could not be stored.
    static std::optional<std::string> KeepUnreadable(std::string_view key, const std::string& value);

    UserData userData;
    UserEtcInfo userEtcInfo;
};

}  // namespace longshot
