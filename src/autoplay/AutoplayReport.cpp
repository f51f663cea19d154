/*
 * Turns the marksman's stage records into JSON text and puts it on disk by writing a neighbouring
 * file and renaming it over the target.
 */
#include "autoplay/AutoplayReport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace longshot {

std::string AutoplayReportJson(const std::vector<StageRecord>& records) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StageRecord& r : records) {
        // A cleared stage without a reason gets null, so the key is present in each record. The
        // time is held at 0 or above and rounded to hundredths: -0.02 gives 0 and 12.3456 gives
        // 12.35.
        list.push_back({{"stage", r.stage},
                        {"result", r.cleared ? "clear" : "failed"},
                        {"reason", r.reason ? nlohmann::ordered_json(*r.reason) : nlohmann::ordered_json()},
                        {"shots", r.shots},
                        {"timeLeft", std::round(std::max(0.0, static_cast<double>(r.timeLeft)) * 100) / 100},
                        {"seed", r.seed}});
    }
    return list.dump(2) + "\n";
}

bool WriteAutoplayReport(const std::filesystem::path& file, const std::vector<StageRecord>& records,
                         std::string& error) {
    std::filesystem::path partial = file;
    // The same folder keeps the rename within one file system.
    partial += ".partial";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << AutoplayReportJson(records);
        // Flushing brings out write errors that buffering would otherwise hide until the close.
        if (!out.flush()) {
            error = "cannot write " + partial.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = "cannot move the report into place at " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace longshot
