#pragma once

#include <vector>

#include "core/GameTypes.h"
#include "core/ServiceSingleton.h"
#include "platform/scene/fields.h"
#include "ui/PauseMenu.h"
#include "ui/UIStep.h"

namespace longshot {

// Owns the screen steps, one per GameStep at the index of its value, and switches between them;
// and the pause menu, which lies over the steps of play.
class UIManager : public ServiceSingleton<UIManager> {
  public:
    // Initialises and hides every step and the pause menu, then completes.
    void Load(std::function<void()> complete) override;
    // Every shown step gets OnExit and is hidden; then `gameStep` is shown and gets OnEnter.
    void SetUI(GameStep gameStep, const StepParameters& parameters = {});
    UIStep* GetUIStep(GameStep gameStep) const;

    template <class Step>
    Step* GetUIStep(GameStep gameStep) const {
        return dynamic_cast<Step*>(GetUIStep(gameStep));
    }

    std::vector<platform::Ref<UIStep>> uiSteps;
    platform::Ref<PauseMenu> pauseMenu;

    static void Fields(platform::FieldTable<UIManager>& t) {
        t.Add("uiSteps", &UIManager::uiSteps).Add("pauseMenu", &UIManager::pauseMenu);
    }
};

}  // namespace longshot
