#include <benchmark/benchmark.h>
#include <spdlog/fmt/fmt.h>

#include "build_settings.h"
#include "data/CSVReader.h"
#include "platform/frame/runtime.h"
#include "platform/storage/app_folders.h"

namespace {

using longshot::CSVReader;

// Both shipped tables as start-up reads them: file, decoding and parsing.
void BM_ReadShippedTables(benchmark::State& state) {
    platform::Runtime runtime;
    platform::storage::SetDataFolder(std::filesystem::path(LONGSHOT_ASSET_DIR) / "data");
    CSVReader& reader = *CSVReader::instance();
    size_t rows = 0;
    for (auto _ : state) {
        for (const char* table : {"Table/Table_Stage", "Table/Table_NPC"}) {
            reader.ReadNew(table, [&](std::unique_ptr<CSVReader::Table> parsed) { rows += parsed->size(); });
        }
    }
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_ReadShippedTables)->Unit(benchmark::kMicrosecond);

// One data line of 1 MB under a header with a column for each of its fields: quoted commas,
// escapes, ints, floats and text, every field split, cleaned, typed and stored.
void BM_ParseOneMegabyteLine(benchmark::State& state) {
    std::string header;
    std::string line;
    for (int i = 0; line.size() < (1 << 20); ++i) {
        header += fmt::format("c{},", i);
        line += i % 4 == 0 ? "\"a, b\\\"c\\\"\"," : i % 4 == 1 ? "1234," : i % 4 == 2 ? "12.5," : "x\\ny,";
    }
    const std::string text = header + "\n" + line + "\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSVReader::ParseData(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_ParseOneMegabyteLine)->Unit(benchmark::kMillisecond);

}  // namespace
