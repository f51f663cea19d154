/*
 * Exercises the loading of the stage and NPC tables from CSV files and the lookups that follow.
 * Each test writes its tables into a temporary data folder or takes the pair from SetUp, calls
 * Load, and then reads stages and NPC rows back, together with the load error and the captured
 * log. The finish callback only raises a counter, which lets the tests check that it comes exactly
 * once, whether the reads end inside Load or in later frames, and also when a table is damaged or
 * absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "build_settings.h"
#include "data/DataManager.h"
#include "platform/log/log.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/temp_folder.h"

namespace longshot {
namespace {

using platform::log::Capture;
using platform::log::Level;
using platform::storage::PlatformKind;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Column names carry a two-digit index from zero, Mesh_00, Mesh_01 and so on, and the error texts
// expected further down quote them in that form.
std::string NpcHeader() {
    std::string header = "Type";
    for (int j = 0; j < DataManager::kMeshCount; ++j) {
        header += fmt::format(",Mesh_{:02}", j);
    }
    return header + "\n";
}

// `marked` lists mesh indices, not cell values: NpcRow(0, {1}) gives a row that starts 0,0,1,0,
// where the first 0 is the type. An index outside the mesh range marks nothing.
std::string NpcRow(int type, const std::vector<int>& marked) {
    std::string row = std::to_string(type);
    for (int j = 0; j < DataManager::kMeshCount; ++j) {
        row += std::find(marked.begin(), marked.end(), j) != marked.end() ? ",1" : ",0";
    }
    return row + "\n";
}

class DataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::storage::SetDataFolder(data_.path());
        // A sound pair of tables, so a test that is about timing or a missing file need not write
        // its own. Tests that call WriteTables later replace both files.
        WriteTables("No,Folder,Prefab,Time\n1,Downtown,Downtown_01,90\n", NpcHeader() + NpcRow(0, {1}));
    }

    void WriteTables(const std::string& stage, const std::string& npc) {
        WriteFile(data_ / "Table/Table_Stage.csv", stage);
        WriteFile(data_ / "Table/Table_NPC.csv", npc);
    }

    DataManager& manager() { return *DataManager::instance(); }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime_.Frame(1.0f / 60.0f);
        }
    }

    // The folder comes before the runtime so that it outlives it on destruction.
    TempFolder data_;
    platform::Runtime runtime_;
    int finished_ = 0;
    std::function<void()> finish_ = [this] { ++finished_; };
};

TEST_F(DataManagerTest, TheShippedTablesHoldTenStagesAndEveryNPCType) {
    // Replaces the folder chosen in SetUp, so this test reads the real asset tables and not the
    // small pair written there.
    platform::storage::SetDataFolder(std::filesystem::path(LONGSHOT_ASSET_DIR) / "data");
    Capture capture;
    manager().Load(finish_);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(manager().LoadError(), "");
    EXPECT_TRUE(capture.lines().empty());

    const std::vector<std::pair<std::string, float>> stages = {
        {"Downtown/Downtown_01", 90}, {"Downtown/Downtown_02", 90}, {"Downtown/Downtown_03", 100},
        {"Market/Market_01", 100},    {"Market/Market_02", 110},    {"Market/Market_03", 120},
        {"Harbor/Harbor_01", 120},    {"Harbor/Harbor_02", 130},    {"Harbor/Harbor_03", 140},
        {"Harbor/Harbor_04", 150}};
    EXPECT_EQ(manager().MaxStageCount(), 10);
    // Stage numbers start at 1 while the expected list starts at 0, hence the `no - 1`.
    for (int no = 1; no <= 10; ++no) {
        const StageData* stage = manager().GetStageData(no);
        ASSERT_NE(stage, nullptr) << no;
        EXPECT_EQ(stage->TemplateName, stages[no - 1].first);
        EXPECT_EQ(stage->Time, stages[no - 1].second);
    }
    // Collects the meshes of all types into one set. Its size equals kMeshCount only if every mesh
    // column is marked for at least one type, so a column nobody uses in the shipped table fails
    // the test.
    std::set<int> markedSomewhere;
    for (int type = 0; type < kNPCTypeCount; ++type) {
        const NPCData* npc = manager().GetNpcData(static_cast<NPCType>(type));
        ASSERT_NE(npc, nullptr) << type;
        EXPECT_FALSE(npc->MeshDataList.empty()) << type;
        markedSomewhere.insert(npc->MeshDataList.begin(), npc->MeshDataList.end());
    }
    EXPECT_EQ(markedSomewhere.size(), size_t(DataManager::kMeshCount));
}

// The second row numbered 2 is left out, so stage 2 keeps B/B_1 and 70.5. A duplicate counts as an
// error in the log but does not set LoadError, unlike a repeated NPC type.
TEST_F(DataManagerTest, ADuplicateStageNumberIsLoggedAndTheFirstRowWins) {
    WriteTables("No,Folder,Prefab,Time\n1,A,A_1,60\n2,B,B_1,70.5\n3,C,C_1,80\n2,D,D_1,99\n",
                NpcHeader() + NpcRow(0, {1}));
    Capture capture;
    manager().Load(finish_);
    EXPECT_EQ(manager().MaxStageCount(), 3);
    EXPECT_EQ(manager().GetStageData(2)->TemplateName, "B/B_1");
    EXPECT_EQ(manager().GetStageData(2)->Time, 70.5f);
    EXPECT_EQ(capture.Count(Level::Error), 1);
    EXPECT_TRUE(capture.Contains("Already contains stage number : 2"));
    EXPECT_EQ(manager().LoadError(), "");
}

TEST_F(DataManagerTest, GapsLeaveNumbersWithoutRowsAndCellsArriveInTheirTextForm) {
    WriteTables("No,Folder,Prefab,Time\n1,01,2.50,60\n2,B,B_1,70\n5,E,E_1,90\n",
                NpcHeader() + NpcRow(0, {1}));
    manager().Load(finish_);
    // The highest stage number, not the number of rows: three rows numbered 1, 2 and 5 give 5.
    // Code that walks from 1 to this count must therefore expect null for the gaps.
    EXPECT_EQ(manager().MaxStageCount(), 5);
    EXPECT_EQ(manager().GetStageData(1)->TemplateName, "1/2.5");  // the reader took both for numbers
    // Capturing starts only now, so the two errors counted below come from the two failed lookups
    // and not from loading.
    Capture capture;
    EXPECT_EQ(manager().GetStageData(3), nullptr);
    EXPECT_EQ(manager().GetStageData(4), nullptr);
    EXPECT_EQ(capture.Count(Level::Error), 2);
}

// Only a cell equal to 1 marks a mesh. The last row starts with type 5 and a 2 for Mesh_00, which
// is accepted as a whole number but adds nothing, leaving the 12 ones after it. A row without
// marks still gives an entry, with an empty list.
TEST_F(DataManagerTest, MarkedMeshColumnsGiveTheMeshList) {
    WriteTables("No,Folder,Prefab,Time\n1,A,A_1,60\n",
                NpcHeader() + NpcRow(3, {0, 3, 12}) + NpcRow(4, {}) + "5,2,1,1,1,1,1,1,1,1,1,1,1,1\n");
    manager().Load(finish_);
    EXPECT_EQ(manager().GetNpcData(NPCType::FireFighter)->MeshDataList, (std::vector<int32_t>{0, 3, 12}));
    EXPECT_EQ(manager().GetNpcData(NPCType::Hobo)->MeshDataList, std::vector<int32_t>{});
    EXPECT_EQ(manager().GetNpcData(NPCType::HouseWife)->MeshDataList.size(), 12u);  // 2 is not a mark
    EXPECT_EQ(manager().LoadError(), "");
}

TEST_F(DataManagerTest, FinishComesOnceWhenBothTablesAreInWhicheverArrivesFirst) {
    manager().Load(finish_);
    EXPECT_EQ(finished_, 1);  // plain files: before Load returns

    platform::storage::SetPlatformKind(PlatformKind::Android);
    // Set back to zero because the plain-file load above has already counted once.
    finished_ = 0;
    manager().Load(finish_);
    EXPECT_EQ(finished_, 0);
    StepFrames(3);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(manager().GetStageData(1)->TemplateName, "Downtown/Downtown_01");

    // The NPC table first (read again from plain files), the stage table a frame later.
    finished_ = 0;
    manager().Load(finish_);
    // The kind is switched after Load has started its reads for Android, so the NPC table read
    // next arrives at once while the stage table is still on its way.
    platform::storage::SetPlatformKind(PlatformKind::Desktop);
    manager().LoadNPCTable();
    // The NPC table alone must not finish the load; the stage table is still due.
    EXPECT_EQ(finished_, 0);
    StepFrames(3);
    EXPECT_EQ(finished_, 1);
}

TEST_F(DataManagerTest, AMissingOrDamagedTableStillFinishesOnceAndNamesFileLineAndColumn) {
    const std::string stages = "No,Folder,Prefab,Time\n1,A,A_1,60\n";
    const std::string npcs = NpcHeader() + NpcRow(0, {1});
    struct Case {
        std::string stage;
        std::string npc;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", npcs, "Table/Table_Stage.csv is missing or cannot be read"},
        {stages, "", "Table/Table_NPC.csv is missing or cannot be read"},
        {"No,Folder,Prefab,Time\n", npcs, "Table/Table_Stage.csv holds no stages"},
        {stages + "x2,B,B_1,70\n", npcs,
         "Table/Table_Stage.csv, line 3, column \"No\": \"x2\" is not a whole number"},
        {stages + "2,B,B_1,1.5\n3,C,C_1,soon\n", npcs,
         "Table/Table_Stage.csv, line 4, column \"Time\": \"soon\" is not a number"},
        {stages + "2,B,B_1,1e50\n", npcs,
         "Table/Table_Stage.csv, line 3, column \"Time\": \"1e50\" is not a number"},
        // A damaged cell of megabytes is quoted by a short excerpt only.
        {stages + "2,B,B_1,9" + std::string(3 << 20, '9') + "x\n", npcs,
         "Table/Table_Stage.csv, line 3, column \"Time\": \"" + std::string(40, '9') +
             "\u2026 (3145730 bytes in all)\" is not a number"},
        {stages + "2,B\n", npcs, "Table/Table_Stage.csv, line 3, column \"Prefab\": the cell is missing"},
        {"No,Folder,Prefab,Time\n1.5,A,A_1,60\n", npcs,
         "Table/Table_Stage.csv, line 2, column \"No\": \"1.5\" is not a whole number"},
        {stages, NpcHeader() + "Doctor,0,0,0,0,0,0,0,0,0,0,0,0,0\n",
         "Table/Table_NPC.csv, line 2, column \"Type\": \"Doctor\" is not a whole number"},
        {stages, NpcHeader() + NpcRow(1, {}) + "2,0,0,0,0,0,x,0,0,0,0,0,0,0\n",
         "Table/Table_NPC.csv, line 3, column \"Mesh_05\": \"x\" is not a whole number"},
        {stages, NpcHeader() + "2,0,0,0,0,0,0,0,0,0,0,0,,0\n",
         "Table/Table_NPC.csv, line 2, column \"Mesh_11\": \"\" is not a whole number"},
        {stages, NpcHeader() + "2,0,0,0\n",
         "Table/Table_NPC.csv, line 2, column \"Mesh_03\": the cell is missing"},
        {stages, NpcHeader() + NpcRow(17, {}),
         "Table/Table_NPC.csv, line 2, column \"Type\": 17 is not an NPC type"},
        {stages, NpcHeader() + NpcRow(2, {1}) + NpcRow(7, {}) + NpcRow(2, {4}),
         "Table/Table_NPC.csv, line 4, column \"Type\": type 2 is given again; the row on line 2 is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Clears the tables of the previous case, or of SetUp; otherwise a case that leaves a file
        // out would find the old one.
        std::filesystem::remove_all(data_ / "Table");
        if (!c.stage.empty()) {
            WriteFile(data_ / "Table/Table_Stage.csv", c.stage);
        }
        if (!c.npc.empty()) {
            WriteFile(data_ / "Table/Table_NPC.csv", c.npc);
        }
        Capture capture;
        finished_ = 0;
        manager().Load(finish_);
        EXPECT_EQ(finished_, 1);
        // Both the comparison by prefix and the cut to 200 characters keep a failure readable,
        // since an excerpt that was not shortened would print megabytes.
        EXPECT_TRUE(manager().LoadError().starts_with(c.error)) << manager().LoadError().substr(0, 200);
        EXPECT_LT(manager().LoadError().size(), 200u);
        // One damaged table gives one log entry, carrying the same text as LoadError.
        EXPECT_EQ(capture.Count(Level::Error), 1);
        EXPECT_TRUE(capture.Contains(manager().LoadError()));
    }
    // The sound rows are kept: here the first row of type 2.
    EXPECT_EQ(manager().GetNpcData(NPCType::Doctor)->MeshDataList, std::vector<int32_t>{1});
}

TEST_F(DataManagerTest, OnAndroidAMissingTableAlsoFinishesOnceInALaterFrame) {
    // Only the NPC file goes; the stage table from SetUp stays, and stage 1 must still be found
    // although the load reports an error.
    std::filesystem::remove(data_ / "Table/Table_NPC.csv");
    platform::storage::SetPlatformKind(PlatformKind::Android);
    manager().Load(finish_);
    StepFrames(3);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(manager().LoadError(), "Table/Table_NPC.csv is missing or cannot be read");
    EXPECT_NE(manager().GetStageData(1), nullptr);
}

}  // namespace
}  // namespace longshot
