/*
 * Forwards each of four pointer events to its own callback and drops the event data.
 */
#include "ui/UI_PointerEventHandler.h"

namespace longshot {
namespace {
// Callbacks are optional, and calling an empty std::function would throw std::bad_function_call.
void CallIfSet(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}
}  // namespace

void UI_PointerEventHandler::OnPointerDown(const platform::ui::PointerEventData&) {
    CallIfSet(PointerDownCallback);
}

void UI_PointerEventHandler::OnPointerUp(const platform::ui::PointerEventData&) {
    CallIfSet(PointerUpCallback);
}

void UI_PointerEventHandler::OnPointerEnter(const platform::ui::PointerEventData&) {
    CallIfSet(PointerEnterCallback);
}

void UI_PointerEventHandler::OnPointerExit(const platform::ui::PointerEventData&) {
    CallIfSet(PointerExitCallback);
}

}  // namespace longshot
