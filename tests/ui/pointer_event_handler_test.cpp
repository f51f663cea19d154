/*
 * Drives simulated touches through the event system to a handler on a square area in the middle of
 * the screen. It checks the order in which the callbacks run, and that a press makes the handler's
 * object the selected one, through which its flag can be read.
 */
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/input/touch_input.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "ui/UI_PointerEventHandler.h"

namespace longshot {
namespace {

class PointerEventHandlerTest : public ::testing::Test {
  protected:
    PointerEventHandlerTest() {
        platform::Screen::SetSize(1280, 720);
        platform::SceneObject* canvas = runtime.scene().CreateObject("Canvas");
        canvas->AddComponent<platform::ui::Canvas>();
        runtime.scene().CreateObject("EventSystem")->AddComponent<platform::ui::EventSystem>();
        platform::SceneObject* area = runtime.scene().CreateObject("ZoomIn", canvas);
        area->AddComponent<platform::ui::RectTransform>()->sizeDelta = {200, 200};  // centred
        area->AddComponent<platform::ui::Image>();
        handler = area->AddComponent<UI_PointerEventHandler>();
    }
    // The touches are set first because the frame is what turns them into pointer events. An empty
    // list means that no finger is down.
    void Frame(std::vector<platform::input::TouchPoint> touches) {
        platform::input::SetTouches(std::move(touches));
        runtime.Frame(1.0f / 60.0f);
    }
    platform::Runtime runtime;
    // Owned by the scene object, so it is valid only as long as the runtime.
    UI_PointerEventHandler* handler = nullptr;
};

TEST_F(PointerEventHandlerTest, EachPointerEventCallsItsCallbackAndEmptyOnesDoNothing) {
    std::vector<std::string> calls;
    Frame({{0, {640, 360}}});  // nothing assigned yet: nothing happens
    // Lifting the finger makes the next touch a new press.
    Frame({});
    handler->PointerDownCallback = [&] { calls.push_back("down"); };
    handler->PointerUpCallback = [&] { calls.push_back("up"); };
    handler->PointerEnterCallback = [&] { calls.push_back("enter"); };
    handler->PointerExitCallback = [&] { calls.push_back("exit"); };
    Frame({{0, {640, 360}}});
    // The area reaches 100 units from the centre at x 640, so 900 is outside it. The exit comes
    // while the finger is still down, and the later lift still reports up to the handler that was
    // pressed.
    Frame({{0, {900, 360}}});
    Frame({});
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "down", "exit", "up"}));
}

TEST_F(PointerEventHandlerTest, APressedRelayBecomesTheSelectedObjectWhoseIgnoreFlagTheDispatcherReads) {
    handler->Ignore = true;
    Frame({{0, {640, 360}}});
    platform::ui::EventSystem* events = platform::ui::EventSystem::current();
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    EXPECT_TRUE(events->currentSelectedGameObject()->GetComponent<UI_PointerEventHandler>()->Ignore);
    // The argument is the touch id used in the press above.
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
}

}  // namespace
}  // namespace longshot
