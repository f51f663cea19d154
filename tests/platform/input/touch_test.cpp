/*
 * Feeds made-up SDL mouse and finger events to a PointerTracker and reads the result through the
 * functions the game uses. Events only change the tracker; Publish then makes its state visible as
 * the touches and pointer of one frame. Mouse points and finger fractions both end up as pixels
 * counted from the bottom left of an 800 x 600 screen.
 */
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/input/pointer_tracker.h"
#include "platform/input/sdl_input.h"
#include "platform/input/touch_input.h"

namespace platform::input {
namespace {

// A window of 400 x 300 points drawn at twice the pixels (a high-density screen).
const WindowMetrics kMetrics{400, 300, 800, 600};

// SDL_Event is a union, so motion and button events need their own members filled in. Zeroing it
// first leaves the mouse id at 0, which marks a real mouse.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from its top left, not as points.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class TouchTest : public ::testing::Test {
  protected:
    // One frame: the events that arrived, then the state the game reads.
    void Frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) {
            // The event must be accepted as a pointer event even where it leads to no touch, as
            // with a right click.
            EXPECT_TRUE(FeedPointerEvent(e, kMetrics, tracker));
        }
        tracker.Publish();
    }

    Runtime runtime;  // whose touch state the tracker writes
    PointerTracker tracker;
};

TEST_F(TouchTest, AMousePressDragAndReleaseIsTouchZeroInPixelsFromTheBottomLeft) {
    Frame({Mouse(SDL_MOUSEMOTION, 10, 10)});
    EXPECT_EQ(touchCount(), 0);
    // Points are doubled to pixels and y is turned over: x is 10 * 2 = 20, y is 600 - 10 * 2 =
    // 580. The pointer moves without a button held.
    EXPECT_EQ(pointerPosition(), Vec2(20, 580));

    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)});
    ASSERT_EQ(touchCount(), 1);
    EXPECT_EQ(touches()[0].fingerId, 0);
    EXPECT_EQ(touches()[0].position, Vec2(200, 400));

    Frame({Mouse(SDL_MOUSEMOTION, 150, 50)});
    ASSERT_EQ(touchCount(), 1);
    EXPECT_EQ(touches()[0].position, Vec2(300, 500));
    EXPECT_EQ(pointerPosition(), Vec2(300, 500));

    Frame({Mouse(SDL_MOUSEBUTTONUP, 160, 50)});
    EXPECT_EQ(touchCount(), 0);
    // The release carries a position of its own, and the pointer takes it.
    EXPECT_EQ(pointerPosition(), Vec2(320, 500));
}

TEST_F(TouchTest, FingersAreTouchesOfTheirOwnAndThePointerFollowsThePrimaryOne) {
    Frame({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 9, 0.75f, 0.25f)});
    ASSERT_EQ(touchCount(), 2);
    EXPECT_EQ(touches()[0].fingerId, 0);
    EXPECT_EQ(touches()[1].fingerId, 1);
    // 0.75 * 800 = 600 and 600 - 0.25 * 600 = 450. The ids 0 and 1 are handed out by the tracker;
    // SDL's were 7 and 9.
    EXPECT_EQ(touches()[1].position, Vec2(600, 450));
    EXPECT_EQ(pointerPosition(), Vec2(200, 300));

    Frame({Finger(SDL_FINGERUP, 7, 0, 0), Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f)});
    ASSERT_EQ(touchCount(), 1);
    // The remaining finger keeps its id although it moves to the front of the list, so an index
    // must not be used as an id. It also takes over the pointer.
    EXPECT_EQ(touches()[0].fingerId, 1);
    EXPECT_EQ(pointerPosition(), Vec2(400, 300));

    Frame({Finger(SDL_FINGERDOWN, 3, 0, 1)});  // the lowest free id again
    ASSERT_EQ(touchCount(), 2);
    EXPECT_EQ(touches()[1].fingerId, 0);
    Frame({Finger(SDL_FINGERUP, 9, 0, 0), Finger(SDL_FINGERUP, 3, 0, 0)});
    EXPECT_EQ(touchCount(), 0);
}

TEST_F(TouchTest, AClickBetweenTwoFramesIsSeenForOneFrame) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Mouse(SDL_MOUSEBUTTONUP, 10, 20)});
    EXPECT_EQ(touchCount(), 1);
    // The release is held back for one publish, so that a quick click is not lost; this empty
    // frame then drops the touch.
    Frame({});
    EXPECT_EQ(touchCount(), 0);
}

TEST_F(TouchTest, MouseEventsMadeUpFromTouchesAndOtherButtonsAreNoTouches) {
    SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    // SDL marks mouse events it derives from a finger with this id. Counting them would report the
    // same finger twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    right.button.button = SDL_BUTTON_RIGHT;
    Frame({synthetic, right});
    EXPECT_EQ(touchCount(), 0);
}

TEST_F(TouchTest, LosingTheFocusLiftsEveryTouch) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    ASSERT_EQ(touchCount(), 2);
    tracker.ReleaseAll();
    // The release shows only once the next frame is published.
    Frame({});
    EXPECT_EQ(touchCount(), 0);
}

}  // namespace
}  // namespace platform::input
