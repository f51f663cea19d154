#pragma once

#include <functional>

#include "platform/scene/component.h"

namespace longshot {

// Relays the animation events "AnimationEnd", "IdleEnd" and "StateEnd" of the animator or clip player
// on its object to whoever set the matching callback; an event whose callback is unset does nothing.
class AnimationEventCallback : public platform::Component {
  public:
    std::function<void()> AnimationEndCallback;
    std::function<void()> AnimationIdleEndCallback;
    std::function<void()> AnimationStateEndCallback;

  protected:
    void OnCreated() override;
};

}  // namespace longshot
