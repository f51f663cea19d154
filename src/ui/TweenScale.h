#pragma once

#include "ui/Tween.h"

namespace longshot {

// Moves the target's local scale from `startScale` to `endScale`.
class TweenScale : public Tween {
  public:
    platform::Vec3 startScale{1};
    platform::Vec3 endScale{1};

    void Process(float value) override;

    static void Fields(platform::FieldTable<TweenScale>& t) {
        AddTweenFields(t);
        t.Add("startScale", &TweenScale::startScale).Add("endScale", &TweenScale::endScale);
    }
};

}  // namespace longshot
