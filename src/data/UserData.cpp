/*
 * Converts the saved records to and from JSON through functions that nlohmann::json finds by
 * argument-dependent lookup, so they must keep these names and stay in the records' namespace.
 */
#include "data/UserData.h"

#include <limits>

namespace longshot {

void to_json(nlohmann::json& json, const UserData& record) {
    json = {{"currentStageNo", record.currentStageNo}};
}

void from_json(const nlohmann::json& json, UserData& record) {
    const auto field = json.find("currentStageNo");
    if (field == json.end()) {
        return;
    }
    // Only a whole number that fits; anything else makes the record unreadable rather than a guess.
    bool fits = false;
    // Tested first because is_number_integer is also true for unsigned values. Read as int64_t,
    // 18446744073709551615 would turn into -1 and pass the range check; here it is refused, as is
    // 2147483648.
    if (field->is_number_unsigned()) {
        fits = field->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    } else if (field->is_number_integer()) {
        const int64_t value = field->get<int64_t>();
        fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    }
    if (!fits) {
        throw nlohmann::json::type_error::create(302, "currentStageNo is not a 32-bit whole number", &*field);
    }
    record.currentStageNo = field->get<int32_t>();
}

void to_json(nlohmann::json& json, const UserEtcInfo&) {
    json = nlohmann::json::object();
}

void from_json(const nlohmann::json&, UserEtcInfo&) {}

}  // namespace longshot
