/*
 * Checks the order in which the UI manager initialises, enters and exits its steps. Recording
 * steps append each call to one shared list, and the tests compare that list, with its order, to
 * the expected one. SetUp adds five steps and loads the manager, so a test that looks only at
 * later calls clears the list first.
 */
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "ui/UIManager.h"

namespace longshot {
namespace {

// Shared by all the steps, so the order of calls between different steps can be seen as well.
std::vector<std::string> calls;

// Records its calls; an entry while its panel is still hidden is marked, since an entry may start
// animations and routines on the panel's own objects.
class RecordingStep : public UIStep {
  public:
    std::string name;
    void Initialize() override { calls.push_back(name + ".init"); }
    // Only the first parameter is read, and it must hold a bool, since any_cast throws for any
    // other type. No parameters add nothing to the record.
    void OnEnter(const StepParameters& parameters) override {
        calls.push_back(name + ".enter" +
                        (parameters.empty()                   ? ""
                         : std::any_cast<bool>(parameters[0]) ? "(true)"
                                                              : "(false)") +
                        (sceneObject().activeInHierarchy() ? "" : " while hidden"));
    }
    void OnExit() override { calls.push_back(name + ".exit"); }
};

class UIManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        calls.clear();
        manager = runtime.scene().CreateObject("UI")->AddComponent<UIManager>();
        for (const char* name : {"Lobby", "InGame", "Result", "ActionCamera", "Loading"}) {
            auto* step =
                runtime.scene().CreateObject(name, &manager->sceneObject())->AddComponent<RecordingStep>();
            // The name has to be set before Load, as Initialize already writes it into the record.
            step->name = name;
            manager->uiSteps.emplace_back(step);
        }
        bool done = false;
        manager->Load([&] { done = true; });
        // The callback must have run by the time Load returns, since no frame is stepped in
        // between.
        EXPECT_TRUE(done);
    }
    bool Shown(GameStep step) { return manager->GetUIStep(step)->sceneObject().activeSelf(); }

    platform::Runtime runtime;
    UIManager* manager = nullptr;
};

TEST_F(UIManagerTest, LoadInitialisesAndHidesEveryStep) {
    EXPECT_EQ(calls, (std::vector<std::string>{"Lobby.init", "InGame.init", "Result.init",
                                               "ActionCamera.init", "Loading.init"}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Shown(static_cast<GameStep>(i)));
    }
}

TEST_F(UIManagerTest, SwitchingExitsTheShownStepsBeforeEnteringTheNewOne) {
    calls.clear();
    manager->SetUI(GameStep::InGame);
    manager->SetUI(GameStep::ActionCamera);
    manager->SetUI(GameStep::InGame);  // back from the bullet camera: the HUD is entered again
    manager->SetUI(GameStep::Result, {false});
    // Entering the step already shown is not skipped, so new parameters reach it through a fresh
    // exit and enter.
    manager->SetUI(GameStep::Result, {true});  // the same step again: exit, then enter
    EXPECT_EQ(calls, (std::vector<std::string>{"InGame.enter", "InGame.exit", "ActionCamera.enter",
                                               "ActionCamera.exit", "InGame.enter", "InGame.exit",
                                               "Result.enter(false)", "Result.exit", "Result.enter(true)"}));
    EXPECT_TRUE(Shown(GameStep::Result));
    EXPECT_FALSE(Shown(GameStep::InGame));
    EXPECT_NE(manager->GetUIStep<RecordingStep>(GameStep::Result), nullptr);
}

TEST_F(UIManagerTest, AStepHiddenByOthersGetsNoExit) {
    manager->SetUI(GameStep::Lobby);
    // Hides the step without going through SetUI. The next switch must then go by what is really
    // showing, as a step that is already hidden is not to be exited.
    manager->GetUIStep(GameStep::Lobby)->Active(false);
    calls.clear();
    manager->SetUI(GameStep::InGame);
    EXPECT_EQ(calls, std::vector<std::string>{"InGame.enter"});
}

}  // namespace
}  // namespace longshot
