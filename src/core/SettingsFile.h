#pragma once

#include <filesystem>
#include <string>

#include "core/Settings.h"

namespace longshot {

// The settings in `file`. A missing file gives the defaults. A damaged one (not JSON, values of
// the wrong type or out of range) is logged with its path and what was wrong, moved aside beside
// itself (settings.json.damaged-<time>, never over an earlier copy) and replaced by the settings
// that could be read, the defaults for the rest.
Settings LoadSettingsFile(const std::filesystem::path& file);

// Writes `settings` to `file` as one step (a temporary file, flushed, renamed into place); false
// with `error` set when it cannot.
bool SaveSettingsFile(const std::filesystem::path& file, const Settings& settings, std::string& error);

}  // namespace longshot
