/*
 * Checks ValidateGameData against the shipped game data and against copies of it that each break
 * one rule. The fixture copies the data and resources to a temporary folder, a test edits a table
 * or a JSON resource there, and Validate() runs the check and returns the report split into lines.
 * The table test at the end rebuilds the folder for each case, so one case's damage can't leak
 * into the next. Child() and Component() find the JSON node to edit by name or type.
 */
#include "app/validate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "build_settings.h"
#include "platform/net/reachability.h"

namespace longshot {
namespace {

using nlohmann::json;

// A copy of the shipped data and resources with stage 1 alone in the table, for one broken rule.
class ValidateTest : public ::testing::Test {
  public:
    // The test that loops over the broken rules also calls this itself, so it must work more than
    // once on the same object; each call points root at a new folder.
    void SetUp() override {
        platform::net::OverrideReachable(true);
        // A folder of its own each time: parsed resources are kept for the process by their path.
        static int made = 0;
        // The process id keeps test processes that run at the same time apart, and the counter
        // keeps apart the folders made within one process.
        root = std::filesystem::temp_directory_path() /
               ("longshot-validate-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        const std::filesystem::path assets(LONGSHOT_ASSET_DIR);
        std::filesystem::copy(assets / "data", root / "data", std::filesystem::copy_options::recursive);
        std::filesystem::copy(assets / "resources", root / "resources",
                              std::filesystem::copy_options::recursive);
        // With a single row, the reports concern that one stage and the prefabs it shares, which
        // lets a case demand that every line names the same rule.
        SetTable("1,Downtown,Downtown_01,90\n");
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        platform::net::OverrideReachable(std::nullopt);
    }

    // Replaces the whole table, header included, so a case must list every stage it wants. Each
    // row needs its own line end. The stream is a temporary that closes at the end of the
    // statement, so the file is complete before Validate() reads it.
    void SetTable(const std::string& rows) {
        std::ofstream(root / "data/Table/Table_Stage.csv") << "No,Folder,Prefab,Time\n" << rows;
    }
    // Reads a resource, lets the callback change it in memory and writes it back to the same path.
    // The name is relative to the resources folder and has no extension.
    void Edit(const std::string& resource, const std::function<void(json&)>& change) {
        const std::filesystem::path file = root / "resources" / (resource + ".json");
        // The input stream is closed at the end of this statement, before the same file is opened
        // for writing and thereby emptied.
        json document = json::parse(std::ifstream(file));
        change(document);
        std::ofstream(file) << document.dump(1);
    }
    // The problems found, one line each.
    std::vector<std::string> Validate() {
        AppOptions options;
        options.dataDir = root / "data";
        options.resourcesDir = root / "resources";
        options.userDir = root / "user";
        std::ostringstream out;
        const int count = ValidateGameData(options, out);
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        // Ties the return value to the text: each problem must take exactly one line, or the count
        // and the number of lines differ.
        EXPECT_EQ(static_cast<int>(lines.size()), count);
        return lines;
    }

    std::filesystem::path root;
};

// Returns a reference into the document, so assigning through it edits the document itself. The
// first child with the name wins.
json& Child(json& node, const std::string& name) {
    for (json& child : node["children"]) {
        if (child.value("name", "") == name) {
            return child;
        }
    }
    // A renamed or missing node has to fail the test loudly; otherwise the edit would do nothing
    // and the case would check undamaged data.
    throw std::runtime_error("no child " + name);
}

// Works as Child() does, but matches on the type; where a node has two components of one type, the
// first is returned.
json& Component(json& node, const std::string& type) {
    for (json& component : node["components"]) {
        if (component.value("type", "") == type) {
            return component;
        }
    }
    throw std::runtime_error("no component " + type);
}

constexpr const char* kStage = "Prefabs/Stage/Downtown/Downtown_01";

TEST_F(ValidateTest, TheShippedDataKeepsEveryRule) {
    // Every shipped stage, not the fixture's stage 1 alone.
    std::filesystem::copy_file(std::filesystem::path(LONGSHOT_ASSET_DIR) / "data/Table/Table_Stage.csv",
                               root / "data/Table/Table_Stage.csv",
                               std::filesystem::copy_options::overwrite_existing);
    // Comparing with an empty list rather than checking the size makes a failure print the
    // problems themselves.
    EXPECT_EQ(Validate(), std::vector<std::string>{});
}

// Each broken fixture reports its rule, on every line, with the file and the place in it.
TEST_F(ValidateTest, EachBrokenRuleIsReportedWithItsFileAndPointer) {
    struct Case {
        // Text that must occur in every reported line, so a case may break this rule and no other.
        const char* rule;
        std::function<void(ValidateTest&)> breakIt;
        // Lines begin with the file, then a JSON pointer, each followed by a colon and a space. An
        // empty pointer means the whole document, which gives ".json: : ".
        const char* where;  // the start of every reported line
    };
    const Case cases[] = {
        {"which does not exist",
         [](ValidateTest& t) { t.SetTable("1,Downtown,Downtown_01,90\n2,Harbor,Nowhere,60\n"); },
         "Table/Table_Stage.csv: /2: "},
        {"does not load as a stage",
         [](ValidateTest& t) {
             // The second row makes the validator look at Downtown_02, whose file is then
             // overwritten with JSON that stops in the middle.
             t.SetTable("1,Downtown,Downtown_01,90\n2,Downtown,Downtown_02,90\n");
             std::ofstream(t.root / "resources/Prefabs/Stage/Downtown/Downtown_02.json") << "{ \"name\": ";
         },
         "Prefabs/Stage/Downtown/Downtown_02.json: : "},
        {"3 targets, but the HUD has 2 portrait slots",
         [](ValidateTest& t) {
             // The only row now uses a stage with three targets, and the edit below takes the HUD
             // from three portrait slots to two.
             t.SetTable("1,Downtown,Downtown_03,100\n");
             t.Edit("Prefabs/UI/InGame", [](json& d) {
                 for (json& component : d["components"]) {
                     if (component.contains("characters")) {
                         component["characters"].erase(component["characters"].size() - 1);
                     }
                 }
             });
         },
         "Prefabs/Stage/Downtown/Downtown_03.json: : "},
        {"no walk areas",
         [](ValidateTest& t) {
             t.Edit(kStage,
                    [](json& d) { Component(d, "StageController")["walkDestinations"] = json::array(); });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: : "},
        {"ratios add up to 90, not 100",
         [](ValidateTest& t) {
             // Taking 10 from one area's share brings the total from 100 down to 90, the number
             // the message must quote.
             t.Edit(kStage, [](json& d) {
                 json& areas = Child(d, "WalkAreas");
                 const float first =
                     Component(areas["children"][0], "WalkDestination")["extentRatio"].get<float>();
                 Component(areas["children"][0], "WalkDestination")["extentRatio"] = first - 10;
             });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: : "},
        {"no activities to draw from",
         [](ValidateTest& t) {
             // The expected pointer counts from zero: People is child 4 of the stage and Npc_03 is
             // child 2 of People.
             t.Edit(kStage, [](json& d) {
                 Component(Child(Child(d, "People"), "Npc_03"), "NPCController")["npcStates"] = json::array();
             });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: /children/4/children/2: "},
        {"people carry target number 0, not one",
         [](ValidateTest& t) {
             t.Edit(kStage, [](json& d) {
                 json& people = Child(d, "People");
                 // Npc_03 now carries target number 0 as well. Its renderer must be copied too, or
                 // the rule about dress would also be broken and add a line without this case's
                 // text.
                 Component(Child(people, "Npc_03"), "NPCController")["targetNo"] = 0;
                 Component(Child(people, "Npc_03"), "SkinnedMeshRenderer") =
                     Component(Child(people, "Npc_01"), "SkinnedMeshRenderer");  // dressed as target 0
             });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: : "},
        {"is not dressed as the roster shows it",
         [](ValidateTest& t) {
             t.Edit(kStage, [](json& d) {
                 Component(Child(Child(d, "People"), "Npc_01"), "SkinnedMeshRenderer")["sharedMesh"] =
                     "Meshes/People/Mesh_00";
             });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: /children/4/children/0: "},
        {"names a look that does not exist",
         [](ValidateTest& t) {
             t.Edit(kStage, [](json& d) {
                 Component(d, "StageController")["targetDataList"][0]["NPCMeshType"] = 99;
             });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: : "},
        {"would walk off on its own",
         [](ValidateTest& t) {
             t.Edit(kStage, [](json& d) {
                 json& line = Component(Child(Child(d, "Scenarios"), "Queue"), "Scenario_LineOfPeople");
                 // The queue names its people by path. Cutting after the first slash turns a path
                 // such as People/Npc_01 into Npc_01, the name Child() looks for.
                 const std::string first = line["peoples"][0].get<std::string>();
                 json& person = Child(Child(d, "People"), first.substr(first.find('/') + 1));
                 // The edit is made on the person, yet the report is expected at the queue,
                 // because standing in the line is what makes this activity wrong.
                 Component(person, "NPCController")["npcStates"].push_back(1);
             });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: /children/5/children/1: "},
        {"no animator",
         [](ValidateTest& t) {
             // This prefab is edited rather than the stage, so the expected place stops before the
             // person's index and fits whichever people are reported.
             t.Edit("Prefabs/NPC/Person", [](json& d) { Component(d, "NPCController").erase("animator"); });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: /children/4/children/"},
        {"no shopkeeper",
         [](ValidateTest& t) {
             t.Edit(kStage, [](json& d) {
                 Component(Child(Child(d, "Scenarios"), "Queue"), "Scenario_LineOfPeople")
                     .erase("shopKeeper");
             });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: /children/5/children/1: "},
        {"peopleCallNo 99 is outside",
         [](ValidateTest& t) {
             t.Edit(kStage, [](json& d) {
                 Component(Child(Child(d, "Scenarios"), "Queue"), "Scenario_LineOfPeople")["peopleCallNo"] =
                     99;
             });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: /children/5/children/1: "},
        {"has no placement on body part",
         [](ValidateTest& t) {
             // The expected place ends after the file name, so the pointer that follows is left
             // open.
             t.Edit("Prefabs/Item/ItemManager", [](json& d) {
                 Component(d, "ItemManager")["itemDatas"][0]["ItemPosition"] = json::array();
             });
         },
         "Prefabs/Stage/Downtown/Downtown_01.json: "},
        {"effectType is 0, not 1",
         [](ValidateTest& t) {
             t.Edit("Prefabs/Effect/OnHit", [](json& d) { Component(d, "Effect")["effectType"] = 0; });
         },
         "Prefabs/Effect/OnHit.json: : "},
        {"does not load with a Bullet",
         [](ValidateTest& t) {
             t.Edit("Prefabs/Bullet/Bullet", [](json& d) {
                 // The components to keep are gathered in a new array, since erasing from the
                 // array during the loop would invalidate its iterators.
                 json kept = json::array();
                 for (const json& c : d["components"]) {
                     if (c["type"] != "Bullet") {
                         kept.push_back(c);
                     }
                 }
                 d["components"] = kept;
             });
         },
         "Prefabs/Bullet/Bullet.json: : "},
    };
    for (const Case& c : cases) {
        // The order matters: TearDown() removes the folder root still names, and SetUp() then
        // gives root a new one. The framework's own calls before and after the test cover the
        // first and last folder.
        TearDown();
        SetUp();
        c.breakIt(*this);
        const std::vector<std::string> problems = Validate();
        // Without this, a case that reports nothing would pass, as the loop below would have no
        // lines to check.
        EXPECT_FALSE(problems.empty()) << c.rule;
        for (const std::string& problem : problems) {
            EXPECT_NE(problem.find(c.rule), std::string::npos) << problem;
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for a prefix.
            EXPECT_EQ(problem.rfind(c.where, 0), 0u) << problem;
        }
    }
}

}  // namespace
}  // namespace longshot
