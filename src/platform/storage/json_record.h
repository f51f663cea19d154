#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Plain records as compact JSON: {"currentStageNo":5}, {} for a record without fields. A record
// type gives nlohmann's to_json and from_json; a missing field keeps its default, unknown ones
// are ignored.
namespace platform::storage {

template <class T>
std::string ToJson(const T& record) {
    nlohmann::json json = nlohmann::json::object();
    to_json(json, record);
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The record `text` holds, or none with `error` set when it is not JSON, not an object, or holds
// a field of the wrong kind.
template <class T>
std::optional<T> FromJson(std::string_view text, std::string& error) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    try {
        T record{};
        from_json(json, record);
        return record;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace platform::storage
