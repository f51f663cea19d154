#include "platform/anim/animation_system.h"

#include <vector>

#include "platform/frame/run_local.h"

namespace platform::anim {
namespace {

// The animated components of one run, advanced in its animation phase.
class AnimatedRegistry {
  public:
    explicit AnimatedRegistry(Runtime& runtime) {
        runtime.AddSystem(FramePhase::Animation, [this](float seconds) { AdvanceAll(seconds); });
    }
    void Add(AnimatedComponent& component) { animated_.emplace_back(&component); }

  private:
    void AdvanceAll(float seconds) {
        // Events may create or destroy animated components: go over the list of this moment.
        const std::vector<Ref<AnimatedComponent>> snapshot = animated_;
        for (const Ref<AnimatedComponent>& ref : snapshot) {
            if (AnimatedComponent* c = ref.get(); c != nullptr && c->isActiveAndEnabled()) {
                c->Advance(seconds);
            }
        }
        std::erase_if(animated_, [](const Ref<AnimatedComponent>& c) { return !c; });
    }

    std::vector<Ref<AnimatedComponent>> animated_;
};

}  // namespace

void AnimatedComponent::OnCreated() {
    RunLocal<AnimatedRegistry>::Get().Add(*this);
}

}  // namespace platform::anim
