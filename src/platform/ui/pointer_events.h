#pragma once

#include "platform/math/math.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

// What the event system tells interface elements about pointers (touches, the mouse held down).
// A component takes part by deriving from the handler interfaces it answers.
namespace platform::ui {

struct PointerEventData {
    int pointerId = 0;              // the touch's finger id
    Vec2 position{0};               // pixels, origin bottom-left
    Vec2 pressPosition{0};          // where the pointer went down
    Ref<SceneObject> pointerEnter;  // the element under the pointer
    Ref<SceneObject> pointerPress;  // the element that took the press
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// A press and a release over the same element.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

}  // namespace platform::ui
