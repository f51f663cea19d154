/*
 * Tests the stage validator from both sides. Each stage in the game's data is instantiated from
 * its template and must give an empty list of problems; then the lobby's stage is damaged in
 * several ways and the list must name each damage. Messages are matched by a part of their text,
 * so their remaining wording may change freely.
 */
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "e2e/game_test.h"
#include "platform/scene/template.h"
#include "stage/Scenario_LineOfPeople.h"
#include "stage/StageValidator.h"

namespace longshot::testing_support {
namespace {

using StageValidatorTest = GameTest;

bool Reports(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST_F(StageValidatorTest, EveryShippedStageKeepsTheRules) {
    ASSERT_NE(StageInLobby(), nullptr);
    const DataManager& data = *DataManager::instance();
    // Without a stage the loop below would pass having checked nothing. Stage numbers run from 1
    // up to and including the count.
    ASSERT_GT(data.MaxStageCount(), 0);
    for (int no = 1; no <= data.MaxStageCount(); ++no) {
        const std::string path = "Prefabs/Stage/" + data.GetStageData(no)->TemplateName;
        platform::SceneObject* built = platform::Instantiate(path);
        ASSERT_NE(built, nullptr) << path;
        EXPECT_EQ(StageValidator::Check(*built->GetComponent<StageController>()), std::vector<std::string>{})
            << path;
        // Removed at once, so that no stage is still in the scene when the next is built.
        platform::DestroyImmediate(built);
    }
}

TEST_F(StageValidatorTest, NamesEachBrokenRule) {
    StageController& stage = *StageInLobby();
    // Takes the first scenario of this type; null means the lobby's stage has none to break.
    auto* line = [&]() -> Scenario_LineOfPeople* {
        for (const auto& s : stage.scenarios) {
            if (auto* l = dynamic_cast<Scenario_LineOfPeople*>(s.get())) {
                return l;
            }
        }
        return nullptr;
    }();
    ASSERT_NE(line, nullptr);
    // All the damage is done before the single check, which shows that one broken rule does not
    // keep the others from being reported.
    line->linePoints.resize(1);
    line->peopleCallNo = 99;
    line->peoples[0]->npcStates.push_back(NPCState::Walk);
    line->peoples[1]->ragdollController->ragdollRigidbodys.pop_back();
    stage.npcControllers[1]->targetNo = 0;  // two people carry target 0
    stage.targetDataList[0].NPCItemList.push_back({0, ItemType::BusinessBag, BodyPart::Spine});

    const std::vector<std::string> problems = StageValidator::Check(stage);
    EXPECT_TRUE(Reports(problems, "Scenarios/Queue: 1 line points for a line of up to")) << problems.front();
    EXPECT_TRUE(Reports(problems, "peopleCallNo 99 is outside"));
    EXPECT_TRUE(Reports(problems, "member 0 of a line would walk off on its own"));
    EXPECT_TRUE(Reports(problems, "member 1 has no whole ragdoll"));
    EXPECT_TRUE(Reports(problems, "2 people carry target number 0"));
    EXPECT_TRUE(Reports(problems, "the roster shows target 0 carrying"));
}

}  // namespace
}  // namespace longshot::testing_support
