#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/fields.h"

namespace longshot::testing_support {

// The parameters of every "StageRecord" app event in the run's event log, in the order reported.
inline std::vector<platform::Json> StageRecords(const std::filesystem::path& userDir) {
    std::vector<platform::Json> records;
    std::ifstream in(userDir / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
        platform::Json event = platform::Json::parse(line);
        if (event["name"] == "StageRecord") {
            records.push_back(event["params"]);
        }
    }
    return records;
}

// The "Step" of every "StageRecord", in the order reported.
inline std::vector<std::string> Steps(const std::filesystem::path& userDir) {
    std::vector<std::string> steps;
    for (const platform::Json& record : StageRecords(userDir)) {
        steps.push_back(record["Step"]);
    }
    return steps;
}

}  // namespace longshot::testing_support
