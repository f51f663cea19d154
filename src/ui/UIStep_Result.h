#pragma once

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/UIStep.h"

namespace longshot {

// The result screen: the stage number, the clear or the failed page with the reason, and the next
// and replay buttons.
class UIStep_Result : public UIStep {
  public:
    void Initialize() override;
    // `parameters[0]` is the outcome: true when the stage was cleared.
    void OnEnter(const StepParameters& parameters) override;

    platform::Ref<platform::SceneObject> clearObject;
    platform::Ref<platform::SceneObject> failedObject;
    platform::Ref<platform::ui::Text> failedReasonText;
    platform::Ref<platform::ui::Button> nextButton;
    platform::Ref<platform::ui::Button> regameButton;
    platform::Ref<platform::ui::Text> stageText;  // "STAGE 3"; none: no stage line

    static void Fields(platform::FieldTable<UIStep_Result>& t) {
        t.Add("clearObject", &UIStep_Result::clearObject)
            .Add("failedObject", &UIStep_Result::failedObject)
            .Add("failedReasonText", &UIStep_Result::failedReasonText)
            .Add("nextButton", &UIStep_Result::nextButton)
            .Add("regameButton", &UIStep_Result::regameButton)
            .Add("stageText", &UIStep_Result::stageText);
    }
};

}  // namespace longshot
