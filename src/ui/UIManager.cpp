/*
 * Switches screens by hiding whichever steps are active and entering the one at the GameStep's
 * index. Load runs first, so each step is initialised before it is entered.
 */
#include "ui/UIManager.h"

namespace longshot {

void UIManager::Load(std::function<void()> complete) {
    for (const auto& step : uiSteps) {
        if (step) {
            step->Initialize();
            step->Active(false);
        }
    }
    if (pauseMenu) {
        pauseMenu->Initialize();
        pauseMenu->Show(false);
    }
    complete();
}

void UIManager::SetUI(GameStep gameStep, const StepParameters& parameters) {
    for (const auto& step : uiSteps) {
        if (step && step->sceneObject().activeSelf()) {
            // OnExit runs while the step's object is still active.
            step->OnExit();
            step->Active(false);
        }
    }
    // Without a step at that index, no screen is shown.
    if (UIStep* entered = GetUIStep(gameStep)) {
        entered->Active(true);
        entered->OnEnter(parameters);
    }
}

UIStep* UIManager::GetUIStep(GameStep gameStep) const {
    const auto index = static_cast<size_t>(gameStep);
    return index < uiSteps.size() ? uiSteps[index].get() : nullptr;
}

}  // namespace longshot
