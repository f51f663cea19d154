/*
 * Collects press, move and release events between frames and turns them into one list of touches
 * when Publish runs. Mouse and fingers share the same path, told apart by their source number. A
 * release only marks a touch; Publish removes it, which lets a short tap reach the game first.
 */
#include "platform/input/pointer_tracker.h"

#include <algorithm>

namespace platform::input {

// Released touches are skipped, so a source pressed again before Publish starts a new touch
// instead of reviving the old one.
PointerTracker::Active* PointerTracker::Find(int64_t source) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Active& a) { return a.source == source && !a.released; });
    return it == touches_.end() ? nullptr : &*it;
}

// Touches released but not yet removed still hold their ids: if touch 0 is lifted and pressed
// again before Publish, the new touch gets 1.
int PointerTracker::LowestFreeFingerId() const {
    for (int id = 0;; ++id) {
        if (std::none_of(touches_.begin(), touches_.end(),
                         [&](const Active& a) { return a.point.fingerId == id; })) {
            return id;
        }
    }
}

void PointerTracker::Press(int64_t source, Vec2 position) {
    if (Active* existing = Find(source)) {
        existing->point.position = position;
        return;
    }
    touches_.push_back({source, {LowestFreeFingerId(), position}});
}

void PointerTracker::Move(int64_t source, Vec2 position) {
    if (Active* touch = Find(source)) {
        touch->point.position = position;
    }
}

void PointerTracker::Release(int64_t source) {
    if (Active* touch = Find(source)) {
        touch->released = true;
    }
}

void PointerTracker::MouseMoved(Vec2 position) {
    pointer_ = position;
    Move(kMouse, position);
}

void PointerTracker::MouseButton(bool down, Vec2 position) {
    pointer_ = position;
    if (down) {
        Press(kMouse, position);
    } else {
        // Must come before the release, since Move no longer finds a released touch.
        Move(kMouse, position);
        Release(kMouse);
    }
}

void PointerTracker::FingerDown(int64_t finger, Vec2 position) {
    Press(finger, position);
}

void PointerTracker::FingerMoved(int64_t finger, Vec2 position) {
    Move(finger, position);
}

void PointerTracker::FingerUp(int64_t finger) {
    Release(finger);
}

void PointerTracker::ReleaseAll() {
    for (Active& touch : touches_) {
        touch.released = true;
    }
}

// A touch seen in an earlier frame and since released goes at once. One pressed and released since
// the last call is not yet published, so it passes the first erase, is copied into `points`, and
// goes in the second.
void PointerTracker::Publish() {
    // Touches released before any frame saw them count for this one frame.
    std::erase_if(touches_, [](const Active& a) { return a.released && a.published; });
    std::vector<TouchPoint> points;
    for (Active& touch : touches_) {
        points.push_back(touch.point);
        touch.published = true;
    }
    std::erase_if(touches_, [](const Active& a) { return a.released; });
    // Presses append to the list, so the front is the oldest touch. Without touches the pointer
    // stays where it last was.
    if (!points.empty()) {
        pointer_ = points.front().position;
    }
    SetTouches(std::move(points));
    SetPointerPosition(pointer_);
}

}  // namespace platform::input
