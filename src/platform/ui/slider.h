#pragma once

#include <functional>
#include <optional>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

// A value between `minValue` and `maxValue` set by pressing or dragging along the graphic on its
// object (the track, left to right). `fill` stretches from the track's left edge to the value and
// `handle` stands at it (both through their anchors; the handle's pivot moves along with the value,
// so that it stays within the track at both ends). Each change of the value, by the pointer or
// by SetValue, calls `onValueChanged`.
class Slider : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;
    std::function<void(float)> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds, with `wholeNumbers`) `value`, shows it and reports a change.
    void SetValue(float value);
    // The same, without reporting it (to show a value the game already has).
    void SetValueWithoutNotify(float value);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

    static void Fields(FieldTable<Slider>& t) {
        t.Add("minValue", &Slider::minValue)
            .Add("maxValue", &Slider::maxValue)
            .Add("wholeNumbers", &Slider::wholeNumbers)
            .Add("value", &Slider::value_)
            .Add("fill", &Slider::fill)
            .Add("handle", &Slider::handle);
    }

  protected:
    void OnStarted() override;
    // Follows the pointer that pressed it until it lets go.
    void OnFrame() override;

  private:
    float Constrained(float value) const;
    void Show();
    void FollowPointer(Vec2 screenPosition);

    float value_ = 0;
    std::optional<int> dragging_;  // the finger id of the pointer that holds the slider
};

}  // namespace platform::ui
