// A table file's bytes, as the game reads Table/Table_Stage.csv and Table/Table_NPC.csv: decoded
// (UTF-8 after a byte-order mark, else EUC-KR), then split into rows of typed cells.
#include <nlohmann/json.hpp>

#include "data/CSVReader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = longshot::CSVReader::DecodeTable(fuzzing::AsText(data, size));
    const longshot::CSVReader::Table table = longshot::CSVReader::ParseData(text);
    // Decoding never fails: what is not valid in the encoding becomes U+FFFD, so every cell is
    // UTF-8 (the strict JSON writer throws on anything else).
    for (const longshot::CSVReader::Row& row : table) {
        for (const auto& [column, value] : row) {
            try {
                (void)nlohmann::json(column + longshot::ValueText(value)).dump();
            } catch (const nlohmann::json::type_error&) {
                fuzzing::Fault("a cell that is not UTF-8");
            }
        }
    }
    return 0;
}
