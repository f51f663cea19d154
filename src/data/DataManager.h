#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/ServiceSingleton.h"
#include "data/CSVReader.h"

namespace longshot {

// One row of the stage table.
struct StageData {
    std::string TemplateName;  // "<Folder>/<Prefab>" below Prefabs/Stage/
    float Time = 0;            // the stage clock's start, in seconds
};

// One row of the NPC table.
struct NPCData {
    std::vector<int32_t> MeshDataList;  // the mesh variants (0 to 12) marked for this kind, ascending
};

// Holds the stage and NPC tables, read at start-up from "Table/Table_Stage" and "Table/Table_NPC".
// A missing or damaged table never holds up start-up: the completion still comes, once, and
// LoadError() says what is wrong so that the game can tell the player.
class DataManager : public ServiceSingleton<DataManager> {
  public:
    static constexpr int kMeshCount = 13;

    // Reads both tables and calls `finish` once both are in, in whichever order they arrive.
    void Load(std::function<void()> finish) override;
    void LoadStageTable();
    void LoadNPCTable();

    // The row of stage `no`, or none (logged) when the table has no such row.
    const StageData* GetStageData(int no) const;
    // The row of `npcBase`, or none (logged) when the table has no such row.
    const NPCData* GetNpcData(NPCType npcBase) const;
    // The largest stage number in the table.
    int MaxStageCount() const { return maxStageCount; }
    // The first problem found in the tables, naming the file, line and column
    // ("Table/Table_Stage.csv, line 4, column \"Time\": \"abc\" is not a number"); empty when sound.
    const std::string& LoadError() const { return loadError; }

  private:
    void OnStageTable(std::unique_ptr<CSVReader::Table> table);
    void OnNPCTable(std::unique_ptr<CSVReader::Table> table);
    void ReadTable(const std::string& file, void (DataManager::*parse)(std::unique_ptr<CSVReader::Table>));
    void TableDone();
    void Fail(std::string problem);

    std::map<int, StageData> stageDictionary;
    std::map<int, NPCData> npcDictionary;
    int loadCount = 0;
    std::function<void()> LoadFinish;
    std::vector<std::function<void()>> loadList;
    int maxStageCount = 0;
    std::string loadError;
};

}  // namespace longshot
