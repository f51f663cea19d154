/*
 * Delivers clicks to listeners and shows a button's state as a tint. Pointer handlers only record
 * the press or forward to Click, which calls the button's own listeners and then the run-wide
 * event. The tint is worked out anew in each late frame from the current flags, so no state change
 * has to update the graphic itself.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/frame/run_local.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

namespace {
struct ButtonClicks : RunLocal<ButtonClicks> {
    ClickEvent any;
};
}  // namespace

ClickEvent& AnyButtonClicked() {
    return ButtonClicks::Get().any;
}

ClickEvent::ListenerId ClickEvent::AddListener(std::function<void()> listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    // Ids come from a growing counter, so removing a listener does not free its id for a later
    // one.
    return nextId_++;
}

void ClickEvent::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void ClickEvent::Invoke() {
    // Listeners may add or remove listeners: go over the ids of this moment and skip removed ones.
    std::vector<ListenerId> ids;
    for (const Entry& e : listeners_) {
        ids.push_back(e.id);
    }
    for (ListenerId id : ids) {
        auto it =
            std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
        if (it != listeners_.end() && it->call) {
            // The copy keeps the function alive while it runs: a listener that removes itself, or
            // adds another and makes the vector reallocate, would otherwise destroy it mid-call.
            const std::function<void()> call = it->call;
            call();
        }
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::Click() {
    if (interactable) {
        onClick.Invoke();
        AnyButtonClicked().Invoke();
    }
}

bool Button::hovered() const {
    const EventSystem* events = EventSystem::current();
    for (const SceneObject* o = events != nullptr ? events->hovered() : nullptr; o != nullptr;
         o = o->parent()) {
        if (o == &sceneObject()) {
            return true;
        }
    }
    return false;
}

void Button::OnLateFrame() {
    if (auto* graphic = GetComponent<Graphic>()) {
        // The first match wins: disabled hides pressed, and pressed hides hovered.
        graphic->SetTint(!interactable ? disabledTint
                         : pressed_    ? pressedTint
                         : hovered()   ? highlightedTint
                                       : Color{});
    }
}

}  // namespace platform::ui
