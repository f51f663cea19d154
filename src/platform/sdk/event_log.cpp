/*
 * Builds one JSON object per call and appends it as a line to the user's event file, opening and
 * closing the file each time.
 */
#include "platform/sdk/event_log.h"

#include <chrono>
#include <fstream>

#include "platform/log/log.h"
#include "platform/storage/user_dirs.h"

namespace platform::event_log {

void Append(const std::string& sink, const std::string& name, std::optional<float> value,
            const Json& params) {
    const auto now = std::chrono::system_clock::now();
    const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    // A missing value becomes null and null parameters become {}, so each line has the same five
    // keys.
    Json line = {{"time", seconds},
                 {"sink", sink},
                 {"name", name},
                 {"value", value ? Json(*value) : Json(nullptr)},
                 {"params", params.is_null() ? Json::object() : params}};

    const std::filesystem::path file = CurrentUserDirs().data / "events.jsonl";
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    out << line.dump() << '\n';
    // A failed open leaves the stream in a failed state, so this check catches that too.
    if (!out) {
        log::Error("Cannot write the event log {}", file.string());
    }
}

}  // namespace platform::event_log
