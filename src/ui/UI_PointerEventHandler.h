#pragma once

#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/pointer_events.h"

namespace longshot {

// Relays the pointer events of one interface element to callbacks that code assigns. `Ignore`,
// set in the scene, is read by the touch dispatcher on the selected element: touches then reach the
// game wherever they land. The handler itself does not look at it.
class UI_PointerEventHandler : public platform::Component,
                               public platform::ui::PointerDownHandler,
                               public platform::ui::PointerUpHandler,
                               public platform::ui::PointerEnterHandler,
                               public platform::ui::PointerExitHandler {
  public:
    bool Ignore = false;
    std::function<void()> PointerDownCallback;
    std::function<void()> PointerUpCallback;
    std::function<void()> PointerEnterCallback;
    std::function<void()> PointerExitCallback;

    void OnPointerDown(const platform::ui::PointerEventData& eventData) override;
    void OnPointerUp(const platform::ui::PointerEventData& eventData) override;
    void OnPointerEnter(const platform::ui::PointerEventData& eventData) override;
    void OnPointerExit(const platform::ui::PointerEventData& eventData) override;

    static void Fields(platform::FieldTable<UI_PointerEventHandler>& t) {
        t.Add("Ignore", &UI_PointerEventHandler::Ignore);
    }
};

}  // namespace longshot
