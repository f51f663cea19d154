#pragma once

#include "ui/Tween.h"

namespace longshot {

// Moves the target's local position from `startPosition` to `endPosition`.
class TweenPosition : public Tween {
  public:
    platform::Vec3 startPosition{0};
    platform::Vec3 endPosition{0};

    void Process(float value) override;

    static void Fields(platform::FieldTable<TweenPosition>& t) {
        AddTweenFields(t);
        t.Add("startPosition", &TweenPosition::startPosition).Add("endPosition", &TweenPosition::endPosition);
    }
};

}  // namespace longshot
