#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace longshot {

// What the marksman did on one stage.
struct StageRecord {
    int stage = 0;
    bool cleared = false;
    std::optional<std::string> reason;  // the failed panel's text; none when cleared
    int shots = 0;
    float timeLeft = 0;  // seconds on the stage clock when the result came
    uint64_t seed = 0;
};

// The report of an automated run: a JSON array with one record per stage played.
std::string AutoplayReportJson(const std::vector<StageRecord>& records);
// Writes the report whole, through a temporary file, so a reader never sees half of it.
bool WriteAutoplayReport(const std::filesystem::path& file, const std::vector<StageRecord>& records,
                         std::string& error);

}  // namespace longshot
