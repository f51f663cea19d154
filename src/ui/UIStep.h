#pragma once

#include <any>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"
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

// The loading screen. When the game data cannot be used it stays up and says so in `messageText`.
class UIStep_Loading : public UIStep {
  public:
    void ShowMessage(const std::string& message);

    platform::Ref<platform::ui::Text> messageText;

    static void Fields(platform::FieldTable<UIStep_Loading>& t) {
        t.Add("messageText", &UIStep_Loading::messageText);
    }
};

// The panel shown during the slow-motion bullet camera.
class UIStep_ActionCamera : public UIStep {};

}  // namespace longshot
