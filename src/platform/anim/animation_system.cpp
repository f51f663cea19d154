#include "platform/anim/animation_system.h"

#include <vector>

#include "platform/frame/runtime.h"

namespace platform::anim {
namespace {

struct Registry {
    uint64_t run = 0;
    std::vector<Ref<AnimatedComponent>> animated;
};

Registry& Animated() {
    static Registry registry;
    return registry;
}

void AdvanceAll(float seconds) {
    // Events may create or destroy animated components: go over the list of this moment.
    const std::vector<Ref<AnimatedComponent>> snapshot = Animated().animated;
    for (const Ref<AnimatedComponent>& ref : snapshot) {
        if (AnimatedComponent* c = ref.get(); c != nullptr && c->isActiveAndEnabled()) {
            c->Advance(seconds);
        }
    }
    std::erase_if(Animated().animated, [](const Ref<AnimatedComponent>& c) { return !c; });
}

}  // namespace

void AnimatedComponent::OnCreated() {
    Registry& registry = Animated();
    Runtime& runtime = Runtime::Get();
    if (registry.run != runtime.runId()) {
        registry.run = runtime.runId();
        registry.animated.clear();
        runtime.AddSystem(FramePhase::Animation, AdvanceAll);
    }
    registry.animated.emplace_back(this);
}

}  // namespace platform::anim
