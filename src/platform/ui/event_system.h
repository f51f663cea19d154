#pragma once

#include <unordered_map>

#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_events.h"

namespace platform::ui {

// Turns the platform's touches into pointer events on interface elements, at the start of every
// frame (after the touch state is read, before any frame hook):
// - each touch is over the top-most graphic under it that takes hits (`raycastTarget`); that
//   element and its parents are entered, and left again when the touch moves off or ends;
// - a new touch goes down on the nearest element, from the one under it up through its parents,
//   that answers presses (a down or a click handler); that element is selected, and a touch that
//   lands on nothing that answers presses clears the selection;
// - when the touch ends, the pressed element gets the release, and a click when the touch ends
//   over the same element.
// The mouse counts as a touch while its button is held (the window reports it so); hovering alone
// enters nothing, but the element under the pointer is kept as `hovered` (buttons light up).
//
// The keyboard has a focus, also at the start of every frame. The screen that is showing is the
// top-most canvas with a button that takes the focus (`navigable`, interactable and drawn); one of
// its buttons has the focus: the screen's default button (`isDefault`) when it comes up, else its
// first. Tab, Down and Right move the focus on among that screen's buttons in drawing order, Shift+Tab,
// Up and Left back (both wrap round), and Enter or Space click the focused button. The interface
// drawer rings it.
class EventSystem : public Component {
  public:
    // The event system of the running scene, or none.
    static EventSystem* current();

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* object) { selected_ = object; }
    // Whether the touch with this finger id lies over an element that takes hits.
    bool IsPointerOverGameObject(int pointerId) const;
    // The top-most element that takes hits at a screen position, or none.
    SceneObject* Raycast(Vec2 screenPosition) const;
    // The top-most element that takes hits under the pointer (the mouse or the primary touch) at
    // the start of this frame, or none.
    SceneObject* hovered() const { return hovered_.get(); }
    // The button that has the keyboard focus, or none when the screen has no such button.
    Button* focusedButton() const { return focused_.get(); }

    // One pass over the current touches; the frame calls it (tests may call it directly).
    void Process();

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    struct Pointer {
        PointerEventData data;
        Ref<SceneObject> clickTarget;
    };
    void MoveTo(Pointer& pointer, SceneObject* hit);
    void Press(Pointer& pointer, SceneObject* hit);
    void Release(Pointer& pointer);
    void FollowKeyboard();

    std::unordered_map<int, Pointer> pointers_;
    Ref<SceneObject> selected_;
    Ref<SceneObject> hovered_;
    Ref<Button> focused_;
    int systemId_ = 0;
};

}  // namespace platform::ui
