#pragma once

#include <any>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace longshot {

// Loosely typed values handed to a screen step when it is entered (the result step gets one bool).
using StepParameters = std::vector<std::any>;

// A full-screen panel for one game step, on the panel's root object. Shown means its object is active.
class UIStep : public platform::Component {
  public:
    void Active(bool active) { sceneObject().SetActive(active); }
    virtual void Initialize() {}
    virtual void OnEnter(const StepParameters& /*parameters*/) {}
    virtual void OnExit() {}
};

// The loading screen, up from the start until the lobby. Its bar fills as the start-up goes on: a
// part for each service that has loaded, and the last part for the first stage. When the game data
// cannot be used it stays up and says so in `messageText`, showing `messageObject` (the panel round
// the text; none: the text's own object) in place of `progressObjects` (the label and the bar).
class UIStep_Loading : public UIStep {
  public:
    void OnEnter(const StepParameters& parameters) override;
    void ShowMessage(const std::string& message);
    // The share of the start-up done, 0 to 1, as the bar is to show it.
    static float StartupProgress();

    platform::Ref<platform::ui::Text> messageText;
    platform::Ref<platform::SceneObject> messageObject;
    platform::Ref<platform::ui::RectTransform> progressFill;
    std::vector<platform::Ref<platform::SceneObject>> progressObjects;

    static void Fields(platform::FieldTable<UIStep_Loading>& t) {
        t.Add("messageText", &UIStep_Loading::messageText)
            .Add("messageObject", &UIStep_Loading::messageObject)
            .Add("progressFill", &UIStep_Loading::progressFill)
            .Add("progressObjects", &UIStep_Loading::progressObjects);
    }

  protected:
    void OnFrame() override;

  private:
    // The bar moves towards the progress rather than jumping, as loads often finish together.
    float shown_ = 0;
};

// The panel shown during the slow-motion bullet camera.
class UIStep_ActionCamera : public UIStep {};

}  // namespace longshot
