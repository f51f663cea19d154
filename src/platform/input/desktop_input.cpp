/*
 * Accumulates keys, right clicks and wheel notches in one state object that the free functions
 * reach through Get(). Writers append or add to it, and plain reads leave it unchanged, so several
 * readers can see the same press. The state empties itself in the drawing phase, so input added
 * earlier in the frame lasts until then.
 */
#include "platform/input/desktop_input.h"

#include <algorithm>

#include "platform/frame/run_local.h"
#include "platform/frame/runtime.h"

namespace platform::input {
namespace {

struct DesktopInput : RunLocal<DesktopInput> {
    explicit DesktopInput(Runtime& runtime) {
        // In the drawing phase, after every other phase and hook of the frame has seen what came in.
        runtime.AddSystem(FramePhase::Draw, [this](float) { Clear(); });
    }
    void Clear() {
        keys.clear();
        rightClicks = 0;
        wheelSteps = 0;
    }
    std::vector<KeyPress> keys;
    int rightClicks = 0;
    int wheelSteps = 0;
};

}  // namespace

// The reference is to the live list: PressKey, TakeKey and a clear change it, so none of them may
// be called while iterating over it.
const std::vector<KeyPress>& keyPresses() {
    return DesktopInput::Get().keys;
}

bool KeyPressed(Key key) {
    const std::vector<KeyPress>& keys = keyPresses();
    return std::any_of(keys.begin(), keys.end(), [key](const KeyPress& k) { return k.key == key; });
}

bool TakeKey(Key key) {
    std::vector<KeyPress>& keys = DesktopInput::Get().keys;
    // Every press of the key goes, so one pressed twice in a frame is answered once.
    return std::erase_if(keys, [key](const KeyPress& k) { return k.key == key; }) > 0;
}

int rightClicks() {
    return DesktopInput::Get().rightClicks;
}

int wheelSteps() {
    return DesktopInput::Get().wheelSteps;
}

void PressKey(Key key, bool shift) {
    DesktopInput::Get().keys.push_back({key, shift});
}

void ClearDesktopInput() {
    DesktopInput::Get().Clear();
}

void ClickRight(int clicks) {
    DesktopInput::Get().rightClicks += clicks;
}

void TurnWheel(int steps) {
    DesktopInput::Get().wheelSteps += steps;
}

}  // namespace platform::input
