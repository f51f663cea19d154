#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform::ui {

// An axis-aligned rectangle in some 2D space: its lower-left and upper-right corners.
struct Rect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an interface element sits inside its parent's rectangle. The anchors are fractions of the
// parent's rectangle; the element's size is the anchored span plus `sizeDelta`; its pivot, a fraction
// of its own rectangle, lies `anchoredPosition` away from the anchors' reference point (the anchors
// blended by the pivot). The scene transform of the object then moves (local position x, y), turns
// (local rotation about the forward axis) and scales (local scale x, y) the element about its
// pivot, so tweens and clips animate interface elements through their transforms.
// An element under a canvas without this component fills its parent.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};

    // The element's rectangle in its own space, whose origin is the pivot.
    Rect LocalRect(const Rect& parentRect) const;
    // Where the pivot lies in the parent's space.
    Vec2 PivotInParent(const Rect& parentRect) const;

    static void Fields(FieldTable<RectTransform>& t) {
        t.Add("anchorMin", &RectTransform::anchorMin)
            .Add("anchorMax", &RectTransform::anchorMax)
            .Add("pivot", &RectTransform::pivot)
            .Add("anchoredPosition", &RectTransform::anchoredPosition)
            .Add("sizeDelta", &RectTransform::sizeDelta);
    }
};

}  // namespace platform::ui
