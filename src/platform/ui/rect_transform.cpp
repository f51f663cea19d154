/*
 * Turns anchors, pivot and offsets into an element's rectangle about its pivot and that pivot's
 * place in the parent.
 */
#include "platform/ui/rect_transform.h"

namespace platform::ui {

Rect RectTransform::LocalRect(const Rect& parentRect) const {
    const Vec2 span = (anchorMax - anchorMin) * parentRect.size();
    // Anchors 0 and 1 in a parent 200 wide with a delta of -20 give 180.
    const Vec2 size = span + sizeDelta;
    return {-pivot * size, (Vec2(1) - pivot) * size};
}

Vec2 RectTransform::PivotInParent(const Rect& parentRect) const {
    const Vec2 anchorLow = parentRect.min + anchorMin * parentRect.size();
    const Vec2 anchorHigh = parentRect.min + anchorMax * parentRect.size();
    return anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
}

}  // namespace platform::ui
