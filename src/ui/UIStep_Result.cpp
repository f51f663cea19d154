#include "ui/UIStep_Result.h"

#include <spdlog/fmt/fmt.h>

#include <any>

#include "core/GameManager.h"

namespace longshot {

void UIStep_Result::Initialize() {
    nextButton->onClick.AddListener([] { GameManager::instance()->NextStage(); });
    regameButton->onClick.AddListener([] { GameManager::instance()->RegameStage(); });
}

void UIStep_Result::OnEnter(const StepParameters& parameters) {
    const bool cleared = !parameters.empty() && std::any_cast<bool>(parameters[0]);
    clearObject->SetActive(cleared);
    failedObject->SetActive(!cleared);
    // The keyboard's focus starts on NEXT after a clear and on RETRY after a failure.
    nextButton->isDefault = cleared;
    regameButton->isDefault = !cleared;
    // A civilian kill ends the stage with time left; a time-out only once the clock is at 0 or below.
    failedReasonText->SetText(GameManager::instance()->CurrentTime() > 0 ? "CIVILIAN KILLED" : "TIME OVER");
    if (platform::ui::Text* stage = stageText.get()) {
        stage->SetText(fmt::format("STAGE {}", GameManager::instance()->CurrentStageNo()));
    }
}

}  // namespace longshot
