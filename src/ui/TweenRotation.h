#pragma once

#include "ui/Tween.h"

namespace longshot {

// Moves the target's local Euler angles (as plain numbers, so 0 to 360 is a full turn) from `startEulerAngle`
// to `endEulerAngle`.
class TweenRotation : public Tween {
  public:
    platform::Vec3 startEulerAngle{0};
    platform::Vec3 endEulerAngle{0};

    void Process(float value) override;

    static void Fields(platform::FieldTable<TweenRotation>& t) {
        AddTweenFields(t);
        t.Add("startEulerAngle", &TweenRotation::startEulerAngle)
            .Add("endEulerAngle", &TweenRotation::endEulerAngle);
    }
};

}  // namespace longshot
