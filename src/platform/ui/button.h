#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/pointer_events.h"

namespace platform::ui {

// The listeners of a button's click. Each AddListener adds one listener and returns its id;
// RemoveListener takes that one away again. A listener removed while the click is being
// delivered is not called any more; one added then is called from the next click on.
class ClickEvent {
  public:
    using ListenerId = uint64_t;

    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke();

  private:
    struct Entry {
        ListenerId id;
        std::function<void()> call;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

// Told of every button's click in the running game, after the button's own listeners (the
// interface's click sound listens here).
ClickEvent& AnyButtonClicked();

// Calls its click listeners when pressed and released over it while `interactable`. The graphic on
// its object shows the state by its tint: brighter while the pointer is over it, dimmed while
// pressed and while not interactable. The keyboard reaches it through the event system's focus:
// `navigable` buttons take the focus, and the screen's `isDefault` button has it first.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
  public:
    bool interactable = true;
    bool navigable = true;
    bool isDefault = false;
    Color highlightedTint{1.15f, 1.15f, 1.15f, 1};
    Color pressedTint{0.72f, 0.72f, 0.72f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    ClickEvent onClick;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
    // A click, as the pointer or the keyboard gives it: the listeners are called while interactable.
    void Click();

    static void Fields(FieldTable<Button>& t) {
        t.Add("interactable", &Button::interactable)
            .Add("navigable", &Button::navigable)
            .Add("isDefault", &Button::isDefault)
            .Add("highlightedTint", &Button::highlightedTint)
            .Add("pressedTint", &Button::pressedTint)
            .Add("disabledTint", &Button::disabledTint);
    }

    // Whether the pointer is over the button or one of its parts this frame.
    bool hovered() const;

  protected:
    void OnLateFrame() override;

  private:
    bool pressed_ = false;
};

}  // namespace platform::ui
