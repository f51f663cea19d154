/*
 * Checks the weighted choice among a stage's walk areas by handing the picker fixed draws. Each
 * area owns a stretch of the draw range as long as its ratio, in list order, and a draw at or
 * beyond the total goes to the first area.
 */
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "stage/StageController.h"

namespace longshot {
namespace {

class StageControllerTest : public ::testing::Test {
  protected:
    StageController* MakeStage(std::vector<float> ratios) {
        platform::SceneObject* root = runtime.scene().CreateObject("stage");
        auto* stage = root->AddComponent<StageController>();
        for (float ratio : ratios) {
            auto* area = runtime.scene().CreateObject("area", root)->AddComponent<WalkDestination>();
            area->extentRatio = ratio;
            stage->walkDestinations.emplace_back(area);
        }
        return stage;
    }
    // Turns the picked pointer into its list index, so a failure prints a number; -1 means it
    // matched no area.
    int Picked(const StageController& stage, float r) {
        WalkDestination* picked = stage.PickWalkDestination(r);
        for (size_t i = 0; i < stage.walkDestinations.size(); ++i) {
            if (stage.walkDestinations[i].get() == picked) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    platform::Runtime runtime;
};

TEST_F(StageControllerTest, DrawsAreWeightedByExtentRatio) {
    const StageController& stage = *MakeStage({50, 30, 20});
    // The running sums are 50, 80 and 100, so 50 itself already belongs to area 1.
    const std::pair<float, int> cases[] = {{0, 0},  {49.9f, 0}, {50, 1}, {79.9f, 1},
                                           {80, 2}, {99.9f, 2}, {100, 0}};
    for (const auto& [r, area] : cases) {
        EXPECT_EQ(Picked(stage, r), area) << "draw " << r;
    }
    // Ratios adding up to only 60 leave draws from 60 to 100 without an owner.
    const StageController& short60 = *MakeStage({40, 20});
    EXPECT_EQ(Picked(short60, 59.9f), 1);
    EXPECT_EQ(Picked(short60, 60), 0);
    EXPECT_EQ(Picked(short60, 100), 0);
}

TEST_F(StageControllerTest, RandomDestinationsComeFromTheAreas) {
    StageController& stage = *MakeStage({100});
    stage.walkDestinations[0]->transform().SetPosition({7, 1, 7});
    EXPECT_EQ(stage.GetRandomDestination(), platform::Vec3(7, 1, 7));
}

}  // namespace
}  // namespace longshot
