#include <gtest/gtest.h>

#include "platform/input/touch_input.h"
#include "platform/ui/ui_fixture.h"
#include "shooting/InputManager.h"
#include "ui/UI_PointerEventHandler.h"

namespace longshot {
namespace {

// The dispatcher over a screen with an interface box at (100, 100), 100 x 100 pixels.
class InputManagerTest : public platform::ui::testing_support::UiFixture {
  protected:
    InputManagerTest() {
        input = runtime.scene().CreateObject("InputManager")->AddComponent<InputManager>();
        box = Box("HUD", {100, 100}, {100, 100});
        for (Touch kind : {Touch::Down, Touch::Press, Touch::Up}) {
            Listen(kind, 7);
        }
    }
    void Listen(Touch kind, int id) {
        input->AddListener(kind, id, [this, kind](platform::Vec2 at) { got.push_back({kind, at}); });
    }
    // Fingers down at positions (the first is the pointer), then one frame.
    void Frame(std::vector<platform::Vec2> fingers) {
        std::vector<platform::input::TouchPoint> touches;
        for (size_t i = 0; i < fingers.size(); ++i) {
            touches.push_back({static_cast<int>(i), fingers[i]});
        }
        platform::input::SetTouches(touches);
        if (!fingers.empty()) {
            platform::input::SetPointerPosition(fingers.front());
        }
        Step();
    }
    std::vector<Touch> Kinds() const {
        std::vector<Touch> kinds;
        for (const auto& [kind, at] : got) {
            kinds.push_back(kind);
        }
        return kinds;
    }

    InputManager* input = nullptr;
    platform::SceneObject* box = nullptr;
    std::vector<std::pair<Touch, platform::Vec2>> got;
};

TEST_F(InputManagerTest, ATouchIsDownPressesAndOneUpAfterTheLastFinger) {
    Frame({{500, 500}});
    Frame({});
    EXPECT_EQ(Kinds(), (std::vector<Touch>{Touch::Down, Touch::Up}));  // one frame: no press between

    got.clear();
    Frame({{500, 500}});
    Frame({{500, 500}, {700, 300}});  // a second finger starts nothing new
    Frame({{700, 300}});              // lifting one changes nothing
    Frame({});
    EXPECT_EQ(Kinds(), (std::vector<Touch>{Touch::Down, Touch::Press, Touch::Press, Touch::Up}));
    EXPECT_EQ(got[0].second, platform::Vec2(500, 500));
}

TEST_F(InputManagerTest, ATouchThatBeginsOnTheInterfaceReachesTheGameOnlyOnceItSlidesOff) {
    Frame({{100, 100}});
    Frame({{120, 110}});
    EXPECT_TRUE(got.empty());
    Frame({{400, 110}});  // off the box, still down
    Frame({{410, 110}});
    Frame({});
    EXPECT_EQ(Kinds(), (std::vector<Touch>{Touch::Down, Touch::Press, Touch::Up}));
    EXPECT_EQ(got[0].second, platform::Vec2(400, 110));
}

TEST_F(InputManagerTest, ASelectedRelayMarkedIgnoreLetsTouchesOnTheInterfaceThrough) {
    auto* relay = box->AddComponent<UI_PointerEventHandler>();
    relay->Ignore = true;
    Frame({{100, 100}});  // presses the relay, which becomes the selected element
    Frame({});
    Frame({{100, 100}});
    EXPECT_EQ(Kinds().front(), Touch::Down);
}

TEST_F(InputManagerTest, ARemovalTakesEffectAtTheEndOfTheFrameAndKeepsItsKey) {
    input->RemoveListener(Touch::Down, 7);
    Listen(Touch::Down, 7);  // replaced in the same frame: the removal still empties it
    Frame({{500, 500}});
    EXPECT_EQ(Kinds(), (std::vector<Touch>{Touch::Down}));  // the removal waits for the end of the frame
    Frame({});
    got.clear();
    Frame({{500, 500}});
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(input->touchCallbackDictionary[Touch::Down].count(7), 1u);
    Frame({});

    Listen(Touch::Down, 7);  // the kept key is filled again
    Frame({{500, 500}});
    EXPECT_EQ(Kinds().back(), Touch::Down);

    input->RemoveListener(Touch::Up, 7);
    input->ClearAllListener();  // the pending removal finds no key
    Frame({});
    EXPECT_TRUE(input->touchCallbackDictionary[Touch::Up].empty());
    EXPECT_EQ(input->touchCallbackDictionary.size(), 3u);
}

TEST_F(InputManagerTest, AListenerMayClearEveryListenerWhileItIsCalled) {
    input->AddListener(Touch::Down, 1, [this](platform::Vec2) { input->ClearAllListener(); });
    Frame({{500, 500}});
    EXPECT_TRUE(got.empty());  // cleared before the next listener's turn
    Frame({});
}

}  // namespace
}  // namespace longshot
