/*
 * Feeds touches and mouse positions to the event system and checks which objects hear of them and
 * in what order. A test sets the input, steps a frame and compares the events that PointerRecorder
 * components wrote to one shared log; Button tests count listener calls or read the drawn colour
 * instead. Press and release get a frame each, since events are sent out as frames run.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace platform::ui {
namespace {

using testing_support::UiFixture;

// Writes every pointer event it gets as "<object>.<event>".
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class PointerRecorder : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler {
  public:
    void OnPointerDown(const PointerEventData&) override { Record("down"); }
    void OnPointerUp(const PointerEventData&) override { Record("up"); }
    void OnPointerClick(const PointerEventData&) override { Record("click"); }
    void OnPointerEnter(const PointerEventData&) override { Record("enter"); }
    void OnPointerExit(const PointerEventData&) override { Record("exit"); }

  private:
    void Record(const char* what) { Events().push_back(sceneObject().name() + "." + what); }
};

class EventSystemTest : public UiFixture {
  protected:
    // The log is a static that lasts for the whole process, so what an earlier test wrote has to
    // go.
    EventSystemTest() { Events().clear(); }
    SceneObject* Recorded(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = Box(name, centre, size, parent);
        o->AddComponent<PointerRecorder>();
        return o;
    }
    using Log = std::vector<std::string>;
};

TEST_F(EventSystemTest, TheTopMostElementTakesThePointerAndOptedOutOnesArePassedOver) {
    Recorded("below", {100, 100}, {100, 100});
    // Same box as below but created later, so it lies on top.
    SceneObject* above = Recorded("above", {100, 100}, {100, 100});
    TouchAt({100, 100});
    Step();
    EXPECT_EQ(Events(), (Log{"above.enter", "above.down"}));

    // The release and exit events of this touch are let through before the log is cleared, so they
    // don't mix with the next press.
    Lift();
    Step();
    Events().clear();
    above->GetComponent<Image>()->raycastTarget = false;
    TouchAt({100, 100});
    Step();
    EXPECT_EQ(Events(), (Log{"below.enter", "below.down"}));
    EXPECT_EQ(events->Raycast({100, 100})->name(), "below");
    EXPECT_EQ(events->Raycast({500, 500}), nullptr);
}

TEST_F(EventSystemTest, EnterAndExitComeOnceEachAsAPointerCrossesAnElement) {
    // The panel covers x 100 to 500 and its button 275 to 325. The touch begins at 50, outside
    // both, so no press or release is logged, just the crossings.
    SceneObject* panel = Recorded("panel", {300, 100}, {400, 100});
    Recorded("button", {200, 50}, {50, 50}, panel);  // at (300, 100) on screen
    // Slide from the left of the panel across its button and off its right side.
    for (float x : {50.0f, 120.0f, 150.0f, 200.0f, 300.0f, 310.0f, 400.0f, 520.0f, 560.0f}) {
        TouchAt({x, 100});
        Step();
    }
    Lift();
    Step();
    // Entering the button (a child) does not leave the panel.
    EXPECT_EQ(Events(), (Log{"panel.enter", "button.enter", "button.exit", "panel.exit"}));
}

TEST_F(EventSystemTest, AnEndingTouchLeavesTheElementAndAClickNeedsDownAndUpOnTheSameElement) {
    Recorded("a", {100, 100}, {100, 100});
    Recorded("b", {300, 100}, {100, 100});
    TouchAt({100, 100});
    Step();
    Lift();
    Step();
    EXPECT_EQ(Events(), (Log{"a.enter", "a.down", "a.up", "a.click", "a.exit"}));

    Events().clear();
    TouchAt({100, 100});
    Step();
    // The same finger slides to b while a stays the pressed element.
    TouchAt({300, 100});
    Step();
    Lift();
    Step();
    // The release goes to the pressed element; no click anywhere.
    EXPECT_EQ(Events(), (Log{"a.enter", "a.down", "a.exit", "b.enter", "a.up", "b.exit"}));
}

TEST_F(EventSystemTest, PressingSelectsWhatTakesPressesAndTellsWhichPointersAreOverTheInterface) {
    SceneObject* button = Box("button", {100, 100}, {100, 100});
    button->AddComponent<Button>();
    Box("backdrop", {400, 400}, {100, 100});  // a graphic that takes hits but no presses

    TouchAt({100, 100}, 7);
    Step();
    EXPECT_EQ(events->currentSelectedGameObject(), button);
    // Touch 7 stays on the button while a second one, 3, lies on empty screen.
    input::SetTouches({{7, {100, 100}}, {3, {900, 600}}});
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(7));
    EXPECT_FALSE(events->IsPointerOverGameObject(3));
    EXPECT_FALSE(events->IsPointerOverGameObject(5));  // no such touch

    Lift();
    Step();
    TouchAt({400, 400});
    Step();
    // The backdrop takes the hit but no press, so nothing is selected, yet the pointer still
    // counts as over the interface.
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, ClickListenersComeAndGoOneByOne) {
    auto* button = Box("button", {100, 100}, {100, 100})->AddComponent<Button>();
    int first = 0;
    int second = 0;
    const auto firstId = button->onClick.AddListener([&] { ++first; });
    button->onClick.AddListener([&] { ++second; });
    auto click = [&] {
        TouchAt({100, 100});
        Step();
        Lift();
        Step();
    };
    click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    button->onClick.RemoveListener(firstId);
    click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    button->onClick.AddListener([&] { ++first; });  // removed and added again: there once
    click();
    EXPECT_EQ(first, 2);

    button->interactable = false;
    click();
    // A button that is not interactable calls nobody: both counts stay where the last click left
    // them.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
}

TEST_F(EventSystemTest, AListenerRemovedDuringAClickIsNotCalled) {
    ClickEvent clicked;
    int later = 0;
    ClickEvent::ListenerId laterId = 0;
    // laterId is captured by reference and gets its value on the next line, before Invoke runs.
    // The first listener then removes the second in the middle of the same invocation.
    clicked.AddListener([&] { clicked.RemoveListener(laterId); });
    laterId = clicked.AddListener([&] { ++later; });
    clicked.Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(clicked.listenerCount(), 1);
}

TEST_F(EventSystemTest, AButtonLightsUpUnderThePointerAndDimsWhilePressed) {
    SceneObject* box = Box("Button", {200, 200}, {100, 60});
    auto* button = box->AddComponent<Button>();
    auto* image = box->GetComponent<Image>();
    image->color = {0.5f, 0.5f, 0.5f, 1};
    // The drawn colour is the image's colour times the state's tint, so the checks multiply 0.5 by
    // a tint's red.
    auto shade = [&] { return image->drawColor().r; };

    input::SetPointerPosition({600, 600});
    Step();
    EXPECT_FLOAT_EQ(shade(), 0.5f);
    input::SetPointerPosition({210, 190});  // the mouse over it, no button held
    Step();
    EXPECT_FLOAT_EQ(shade(), 0.5f * button->highlightedTint.r);
    TouchAt({210, 190});
    Step();
    EXPECT_FLOAT_EQ(shade(), 0.5f * button->pressedTint.r);
    // The touch is still down, so this shows that disabled outranks pressed.
    button->interactable = false;
    Step();
    EXPECT_FLOAT_EQ(shade(), 0.5f * button->disabledTint.r);
    button->interactable = true;
    Lift();
    // The pointer moves away as well, since one left over the button would highlight it.
    input::SetPointerPosition({600, 600});
    Step();
    EXPECT_FLOAT_EQ(shade(), 0.5f);
}

}  // namespace
}  // namespace platform::ui
