#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/desktop_input.h"
#include "platform/render/draw2d.h"
#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace platform::ui {
namespace {

using input::Key;
using testing_support::UiFixture;

// A screen of buttons in a row; each click is written down by the button's name.
class KeyboardFocusTest : public UiFixture {
  protected:
    Button* AddButton(const std::string& name, float x, SceneObject* parent = nullptr) {
        auto* button = Box(name, {x, 100}, {100, 60}, parent)->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    // The focused button's name after a frame in which `keys` went down.
    std::string After(std::vector<input::KeyPress> keys) {
        for (const input::KeyPress& key : keys) {
            input::PressKey(key.key, key.shift);
        }
        Step();
        return events->focusedButton() != nullptr ? events->focusedButton()->sceneObject().name() : "none";
    }
    std::vector<std::string> clicks;
};

TEST_F(KeyboardFocusTest, TheDefaultButtonHasTheFocusAndTabAndArrowsMoveItInDrawingOrderRoundTheScreen) {
    AddButton("a", 100);
    AddButton("b", 300)->isDefault = true;
    AddButton("c", 500);
    AddButton("skipped", 700)->navigable = false;
    EXPECT_EQ(After({}), "b");
    EXPECT_EQ(After({{Key::Tab}}), "c");
    EXPECT_EQ(After({{Key::Tab}}), "a");  // round from the last to the first
    EXPECT_EQ(After({{Key::Tab, true}}), "c");
    EXPECT_EQ(After({{Key::Left}, {Key::Up}}), "a");
    EXPECT_EQ(After({{Key::Right}, {Key::Down}}), "c");
    EXPECT_EQ(After({{Key::Escape}}), "c");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(KeyboardFocusTest, EnterAndSpaceClickTheFocusedButtonOnce) {
    AddButton("a", 100);
    Button* b = AddButton("b", 300);
    int anyClicks = 0;
    const auto any = AnyButtonClicked().AddListener([&] { ++anyClicks; });
    After({{Key::Enter}});
    After({{Key::Tab}, {Key::Space}});
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(anyClicks, 2);  // as a click of the pointer is heard
    b->interactable = false;  // it gives up the focus and takes no click
    EXPECT_EQ(After({{Key::Enter}}), "a");
    EXPECT_EQ(clicks.back(), "a");
    AnyButtonClicked().RemoveListener(any);
}

TEST_F(KeyboardFocusTest, TheTopMostScreenWithButtonsTakesTheFocusAndGivesItBackWhenItGoes) {
    AddButton("below", 100)->isDefault = true;
    AddButton("other", 300);
    EXPECT_EQ(After({{Key::Tab}}), "other");
    SceneObject* overlay = runtime.scene().CreateObject("Overlay");
    overlay->AddComponent<Canvas>()->sortOrder = 10;
    AddButton("first", 100, overlay);
    AddButton("second", 300, overlay)->isDefault = true;
    EXPECT_EQ(After({}), "second");
    EXPECT_EQ(After({{Key::Enter}}), "second");
    EXPECT_EQ(clicks, (std::vector<std::string>{"second"}));
    overlay->SetActive(false);
    EXPECT_EQ(After({}), "below");  // the screen's default again, as when it came up
    canvasObject->SetActive(false);
    EXPECT_EQ(After({{Key::Enter}}), "none");
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(KeyboardFocusTest, TheFocusedButtonIsRinged) {
    AddButton("a", 100);
    AddButton("b", 300)->isDefault = true;
    Step();
    const render::DrawList2D& list = render::InterfaceDrawList();
    const render::DrawnElement* b = list.Find(&events->focusedButton()->sceneObject());
    ASSERT_NE(b, nullptr);
    // Four bars just outside the button's rectangle, and no more.
    std::vector<const render::Quad2D*> ring;
    for (const render::Quad2D& quad : list.quads) {
        const Vec2 lo = glm::min(quad.corners[0], quad.corners[2]);
        const Vec2 hi = glm::max(quad.corners[0], quad.corners[2]);
        const bool outside = hi.x <= b->min.x || lo.x >= b->max.x || hi.y <= b->min.y || lo.y >= b->max.y;
        const bool near =
            lo.x >= b->min.x - 10 && hi.x <= b->max.x + 10 && lo.y >= b->min.y - 10 && hi.y <= b->max.y + 10;
        if (outside && near) {
            ring.push_back(&quad);
        }
    }
    EXPECT_EQ(ring.size(), 4u);
    EXPECT_EQ(list.quads.size(), 2u + 4u);  // the two buttons and the ring
}

}  // namespace
}  // namespace platform::ui
