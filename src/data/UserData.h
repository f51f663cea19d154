#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace longshot {

// The saved progress.
struct UserData {
    int32_t currentStageNo = 0;  // the stage to play, 1-based; 0 in a fresh record
};

// Miscellaneous saved information; no fields yet.
struct UserEtcInfo {};

// JSON forms: {"currentStageNo":5} and {}. A missing field keeps its default; others are ignored.
void to_json(nlohmann::json& json, const UserData& record);
void from_json(const nlohmann::json& json, UserData& record);
void to_json(nlohmann::json& json, const UserEtcInfo& record);
void from_json(const nlohmann::json& json, UserEtcInfo& record);

}  // namespace longshot
