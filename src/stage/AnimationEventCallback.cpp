#include "stage/AnimationEventCallback.h"

namespace longshot {
namespace {

// The event's operation: calls the callback as it is when the event comes.
std::function<void()> Relay(const std::function<void()>& callback) {
    return [&callback] {
        if (callback) {
            callback();
        }
    };
}

}  // namespace

void AnimationEventCallback::OnCreated() {
    RegisterOperation("AnimationEnd", Relay(AnimationEndCallback));
    RegisterOperation("IdleEnd", Relay(AnimationIdleEndCallback));
    RegisterOperation("StateEnd", Relay(AnimationStateEndCallback));
}

}  // namespace longshot
