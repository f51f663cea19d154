#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame/runtime.h"
#include "platform/input/touch_input.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace platform::ui::testing_support {

// A 1280 x 720 screen with one canvas of the same reference size and an event system.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        Screen::SetSize(1280, 720);
        canvasObject = runtime.scene().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        events = runtime.scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
    }

    // A box with an image, placed by its centre and size, anchored at the parent's lower-left corner.
    SceneObject* Box(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = runtime.scene().CreateObject(name, parent != nullptr ? parent : canvasObject);
        auto* rect = o->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = Vec2(0);
        rect->anchoredPosition = centre;
        rect->sizeDelta = size;
        o->AddComponent<Image>();
        return o;
    }

    void TouchAt(Vec2 position, int finger = 0) { input::SetTouches({{finger, position}}); }
    void Lift() { input::SetTouches({}); }
    void Step() { runtime.Frame(1.0f / 60.0f); }

    Runtime runtime;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace platform::ui::testing_support
