/*
 * Loads the stage and NPC tables into maps keyed by stage number and by NPC type. Load runs one
 * loader per table; ReadTable asks CSVReader for the file and routes the answer to the matching
 * parse method, which checks each row through RowReader. TableDone counts the tables down and runs
 * the completion after the last. A bad row is logged and skipped while the others still load.
 * Lookups return pointers into the maps, which last until that table is parsed again or the
 * service is destroyed.
 */
#include "data/DataManager.h"

#include <spdlog/fmt/fmt.h>

#include "platform/log/log.h"
#include "platform/storage/text_excerpt.h"

namespace longshot {
namespace {

constexpr const char* kStageTable = "Table/Table_Stage";
constexpr const char* kNPCTable = "Table/Table_NPC";

// Reads the cells of one table row as the loaders need them, keeping the first problem with its
// place: file, line (the header is line 1) and column.
class RowReader {
  public:
    RowReader(std::string_view file, size_t rowIndex, const CSVReader::Row& row)
        : file_(file), line_(rowIndex + 2), row_(row) {}

    std::optional<std::string> Text(const std::string& column) {
        const auto cell = row_.find(column);
        if (cell == row_.end()) {
            Problem(column, "the cell is missing");
            return std::nullopt;
        }
        return ValueText(cell->second);
    }
    std::optional<int32_t> Int(const std::string& column) {
        return Number(column, ParseInt, "a whole number");
    }
    std::optional<float> Float(const std::string& column) { return Number(column, ParseFloat, "a number"); }

    // Only the first call has an effect. Callers can therefore read all the cells they need and
    // test problem() once at the end.
    void Problem(std::string_view column, std::string_view what) {
        if (problem_.empty()) {
            problem_ = fmt::format("{}.csv, line {}, column \"{}\": {}", file_, line_, column, what);
        }
    }
    const std::string& problem() const { return problem_; }
    size_t line() const { return line_; }

  private:
    // Goes through the cell's text form instead of its stored type, so a "Time" of "30", held as
    // an int, still reads as the float 30. A missing cell has already been reported by Text, so
    // only a failed parse is reported here.
    template <class Parse>
    auto Number(const std::string& column, Parse parse, std::string_view kind) -> decltype(parse("")) {
        const std::optional<std::string> text = Text(column);
        if (!text) {
            return std::nullopt;
        }
        auto number = parse(*text);
        if (!number) {
            Problem(column, fmt::format("\"{}\" is not {}", platform::storage::Excerpt(*text), kind));
        }
        return number;
    }

    // A view and, below, a reference: the file name and the table must outlive the reader, which
    // is why one is made per row inside the loops.
    std::string_view file_;
    size_t line_;
    const CSVReader::Row& row_;
    std::string problem_;
};

}  // namespace

void DataManager::Load(std::function<void()> finish) {
    LoadFinish = std::move(finish);
    loadError.clear();
    loadList.clear();
    loadList.push_back([this] { LoadStageTable(); });
    loadList.push_back([this] { LoadNPCTable(); });
    // The count must be complete before the first loader runs. Plain files are delivered before
    // ReadNew returns, so a count raised loader by loader would reach zero after the first table
    // and finish too early.
    loadCount = static_cast<int>(loadList.size());
    for (const std::function<void()>& loader : loadList) {
        loader();
    }
}

void DataManager::LoadStageTable() {
    ReadTable(kStageTable, &DataManager::OnStageTable);
}

void DataManager::LoadNPCTable() {
    ReadTable(kNPCTable, &DataManager::OnNPCTable);
}

void DataManager::ReadTable(const std::string& file,
                            void (DataManager::*parse)(std::unique_ptr<CSVReader::Table>)) {
    // The table may arrive frames later; by then this service may be gone.
    auto deliver = [self = platform::Ref<DataManager>(this), parse](std::unique_ptr<CSVReader::Table> table) {
        if (DataManager* manager = self.get()) {
            (manager->*parse)(std::move(table));
        }
    };
    if (CSVReader* reader = CSVReader::instance()) {
        // Without a reader the parse method still gets a null table, so the problem is recorded
        // and the countdown goes on.
        reader->ReadNew(file, std::move(deliver));
    } else {
        deliver(nullptr);
    }
}

void DataManager::OnStageTable(std::unique_ptr<CSVReader::Table> table) {
    stageDictionary.clear();
    if (!table) {
        Fail(fmt::format("{}.csv is missing or cannot be read", kStageTable));
    } else if (table->empty()) {
        Fail(fmt::format("{}.csv holds no stages", kStageTable));
    }
    // A null table skips the loop but still reaches TableDone; returning early would leave the
    // completion waiting forever.
    for (size_t i = 0; table && i < table->size(); ++i) {
        RowReader cells(kStageTable, i, (*table)[i]);
        const std::optional<int32_t> no = cells.Int("No");
        const std::optional<std::string> folder = cells.Text("Folder");
        const std::optional<std::string> prefab = cells.Text("Prefab");
        const std::optional<float> time = cells.Float("Time");
        // Each read that gives none also records a problem, so past this check the four optionals
        // hold values and can be dereferenced.
        if (!cells.problem().empty()) {
            Fail(cells.problem());
            continue;
        }
        // The first row of a stage number wins. A repeat is only logged and does not reach
        // LoadError(), unlike a repeated NPC type.
        if (stageDictionary.contains(*no)) {
            platform::log::Error("Already contains stage number : {}", *no);
            continue;
        }
        stageDictionary.emplace(*no, StageData{fmt::format("{}/{}", *folder, *prefab), *time});
        maxStageCount = std::max(maxStageCount, *no);
    }
    TableDone();
}

void DataManager::OnNPCTable(std::unique_ptr<CSVReader::Table> table) {
    npcDictionary.clear();
    if (!table) {
        Fail(fmt::format("{}.csv is missing or cannot be read", kNPCTable));
    }
    // The line of the row kept for each type, for the message about repeats. Rejected rows are not
    // entered, so a later sound row of the same type is still accepted.
    std::map<int, size_t> lineOfType;
    for (size_t i = 0; table && i < table->size(); ++i) {
        RowReader cells(kNPCTable, i, (*table)[i]);
        const std::optional<int32_t> type = cells.Int("Type");
        // When the cell was missing or not a number, Int has already recorded that and neither
        // branch applies.
        if (type && (*type < 0 || *type >= kNPCTypeCount)) {
            cells.Problem("Type", fmt::format("{} is not an NPC type (0 to {})", *type, kNPCTypeCount - 1));
        } else if (type && lineOfType.contains(*type)) {
            cells.Problem("Type", fmt::format("type {} is given again; the row on line {} is kept", *type,
                                              lineOfType.at(*type)));
        }
        NPCData data;
        for (int j = 0; j < kMeshCount; ++j) {
            // Reads Mesh_00 to Mesh_12, and only the value 1 marks a variant. A missing or
            // malformed cell compares unequal to 1 and adds nothing, but its recorded problem
            // rejects the whole row below.
            if (cells.Int(fmt::format("Mesh_{:02}", j)) == 1) {
                data.MeshDataList.push_back(j);
            }
        }
        if (!cells.problem().empty()) {
            Fail(cells.problem());
            continue;
        }
        lineOfType.emplace(*type, cells.line());
        npcDictionary.emplace(*type, std::move(data));
    }
    TableDone();
}

void DataManager::TableDone() {
    if (--loadCount == 0 && LoadFinish) {
        // The member is emptied before the call, so the completion runs once and may itself call
        // Load with a new callback without losing it.
        std::function<void()> finish = std::exchange(LoadFinish, nullptr);
        finish();
    }
}

// Each problem is logged, but only the first is kept for LoadError() until the next Load clears
// it.
void DataManager::Fail(std::string problem) {
    platform::log::Error("{}", problem);
    if (loadError.empty()) {
        loadError = std::move(problem);
    }
}

const StageData* DataManager::GetStageData(int no) const {
    const auto row = stageDictionary.find(no);
    if (row == stageDictionary.end()) {
        platform::log::Error("The stage table has no stage number {}", no);
        return nullptr;
    }
    return &row->second;
}

const NPCData* DataManager::GetNpcData(NPCType npcBase) const {
    // The enumerator's number is the key, so the values of NPCType must match the table's "Type"
    // column.
    const auto row = npcDictionary.find(static_cast<int>(npcBase));
    if (row == npcDictionary.end()) {
        platform::log::Error("The NPC table has no row for type {}", static_cast<int>(npcBase));
        return nullptr;
    }
    return &row->second;
}

}  // namespace longshot
