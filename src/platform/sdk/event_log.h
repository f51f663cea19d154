#pragma once

#include <optional>
#include <string>

#include "platform/scene/fields.h"

// The game's record of app events and analytics events: one JSON object a line in
// <data>/events.jsonl, {"time": ..., "sink": "app-event" | "analytics", "name": ..., "value": ... | null,
// "params": {...}}. It stands in for the outside services that would receive them.
namespace platform::event_log {

void Append(const std::string& sink, const std::string& name, std::optional<float> value, const Json& params);

}  // namespace platform::event_log
