#include "ui/UIStep.h"

namespace longshot {

void UIStep_Loading::ShowMessage(const std::string& message) {
    if (platform::ui::Text* text = messageText.get()) {
        text->SetText(message);
        text->sceneObject().SetActive(true);
    }
}

}  // namespace longshot
