/*
 * Keeps the frame's pressed keys as a set, so repeated reports of one key count once, and empties
 * it in the drawing phase.
 */
#include "platform/input/key_presses.h"

#include <set>

#include "platform/frame/run_local.h"

namespace platform::input {
namespace {

struct KeyPresses : RunLocal<KeyPresses> {
    explicit KeyPresses(Runtime& runtime) {
        runtime.AddSystem(FramePhase::Draw, [this](float) { pressed.clear(); });
    }
    std::set<Key> pressed;
};

}  // namespace

bool KeyPressed(Key key) {
    return KeyPresses::Get().pressed.contains(key);
}

void PressKey(Key key) {
    KeyPresses::Get().pressed.insert(key);
}

}  // namespace platform::input
