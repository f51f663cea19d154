#pragma once

#include <any>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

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

// The loading screen: a panel with no behaviour of its own.
class UIStep_Loading : public UIStep {};

// The panel shown during the slow-motion bullet camera.
class UIStep_ActionCamera : public UIStep {};

}  // namespace longshot
