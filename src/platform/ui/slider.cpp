/*
 * Keeps a value within its limits, shows it through the anchors of the fill and handle, and turns
 * pointer positions along the track into new values. A press ties the slider to one finger; each
 * frame and the release then pass that finger's position to FollowPointer, which ends in SetValue
 * and so reports changes. Starting constrains and shows the stored value without a report.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/input/touch_input.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

void Slider::SetValue(float value) {
    const float constrained = Constrained(value);
    // Compared after constraining: at 1 in a range of 0 to 1, setting 5 reports nothing.
    const bool changed = constrained != value_;
    SetValueWithoutNotify(constrained);
    if (changed && onValueChanged) {
        onValueChanged(value_);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Constrained(value);
    Show();
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    // A second finger's press takes the drag over, and the first finger's release then no longer
    // matches.
    dragging_ = eventData.pointerId;
    FollowPointer(eventData.position);
}

void Slider::OnPointerUp(const PointerEventData& eventData) {
    if (dragging_ == eventData.pointerId) {
        FollowPointer(eventData.position);
        dragging_.reset();
    }
}

void Slider::OnStarted() {
    SetValueWithoutNotify(value_);
}

void Slider::OnFrame() {
    if (!dragging_) {
        return;
    }
    for (const input::TouchPoint& touch : input::touches()) {
        if (touch.fingerId == *dragging_) {
            FollowPointer(touch.position);
            return;
        }
    }
    dragging_.reset();  // let go where nothing told it (the touch ended off the interface)
}

float Slider::Constrained(float value) const {
    // The limits may be given in reverse, but std::clamp needs the lower one first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    const float clamped = std::clamp(value, low, high);
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::Show() {
    const float span = maxValue - minValue;
    // Reversed limits work as well: from 10 to 0, the value 7 gives 0.3. Equal limits would divide
    // by zero, so they show 0.
    const float fraction = span != 0 ? (value_ - minValue) / span : 0;
    if (fill) {
        fill->anchorMax.x = fraction;
    }
    if (handle) {
        handle->anchorMin.x = fraction;
        handle->anchorMax.x = fraction;
        handle->pivot.x = fraction;
    }
}

void Slider::FollowPointer(Vec2 screenPosition) {
    const std::optional<LaidOutElement> track = Canvas::LayoutOf(sceneObject());
    if (!track || track->rect.max.x <= track->rect.min.x) {
        return;
    }
    const Vec2 local = Vec2(glm::inverse(track->toScreen) * glm::vec3(screenPosition, 1));
    const float fraction =
        std::clamp((local.x - track->rect.min.x) / (track->rect.max.x - track->rect.min.x), 0.0f, 1.0f);
    SetValue(minValue + fraction * (maxValue - minValue));
}

}  // namespace platform::ui
