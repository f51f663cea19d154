#pragma once

#include "platform/scene/component.h"

namespace platform::anim {

// A component that the frame's animation phase advances by the game time of each frame (scaled by
// the time scale), after every OnFrame and before every OnLateFrame, while it is enabled and its
// object active. Switching it off freezes the pose where it is.
class AnimatedComponent : public Component {
  public:
    virtual void Advance(float seconds) = 0;

  protected:
    // Derived classes that override this call it first.
    void OnCreated() override;
};

}  // namespace platform::anim
