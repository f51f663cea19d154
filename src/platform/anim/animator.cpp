/*
 * Runs a controller's state machine one step per Advance: it measures the ground speed, takes at
 * most one transition, drops triggers that nothing can use, moves the clocks on, poses the body
 * and raises the current clip's events. Parameters and triggers set between updates only take
 * effect in the next one. During a cross-fade two states play at once, previous_ fading out
 * beneath current_.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"

namespace platform::anim {

void Animator::OnCreated() {
    AnimatedComponent::OnCreated();
    if (controller.empty()) {
        return;
    }
    loaded_ = LoadController(controller.path);
    if (!loaded_) {
        log::Error("The animator on '{}' has no usable controller and does not play", sceneObject().name());
        return;
    }
    for (const auto& [name, value] : loaded_->parameters) {
        // Does not overwrite, so a value already given through SetInteger wins over the
        // controller's initial one.
        integers_.try_emplace(name, value);
    }
    Enter(loaded_->defaultState, 0);
}

void Animator::SetInteger(const std::string& name, int value) {
    integers_[name] = value;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = integers_.find(name);
    return it == integers_.end() ? 0 : it->second;
}

void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}

std::string Animator::currentStateName() const {
    return loaded_ && current_.state >= 0 ? loaded_->states[static_cast<size_t>(current_.state)].name : "";
}

// Replaces previous_, so a transition taken during a fade drops the state that was still fading
// out and fades from the one that was coming in. The first state entered has no predecessor and
// starts without a fade, whatever the duration.
void Animator::Enter(int state, float duration) {
    previous_ = std::move(current_);
    current_ = Playing{};
    current_.state = state;
    current_.binding = ClipBinding(loaded_->states[static_cast<size_t>(state)].clip, sceneObject());
    fadeDuration_ = previous_.state >= 0 ? std::max(0.0f, duration) : 0;
    fadeElapsed_ = 0;
}

// Not limited to 1: a looping clip of 2 seconds at time 3 gives 1.5. A state with no clip, or one
// of zero length, counts as finished, so an exit time of up to 1 does not hold it back.
double Animator::NormalizedTime(const Playing& playing) const {
    const AnimationClip* clip = playing.binding.clip();
    return clip != nullptr && clip->length > 0 ? playing.time / clip->length : 1.0;
}

// Tests all but the trigger and the exit time. An empty `from` means any state, and a transition
// into the current state needs `restart`, as it would otherwise be taken again in every update
// while its conditions hold.
bool Animator::Leads(const AnimatorTransition& t) const {
    const bool fromHere =
        t.from.empty() || std::find(t.from.begin(), t.from.end(), current_.state) != t.from.end();
    if (!fromHere || (t.to == current_.state && !t.restart)) {
        return false;
    }
    return std::all_of(t.when.begin(), t.when.end(), [this](const auto& condition) {
        return GetInteger(condition.first) == condition.second;
    });
}

bool Animator::Holds(const AnimatorTransition& t) const {
    return Leads(t) && (t.trigger.empty() || triggers_.contains(t.trigger)) &&
           (!t.exitTime || NormalizedTime(current_) >= *t.exitTime);
}

// The first triggered transition that holds wins, even over untriggered ones listed before it; the
// first untriggered one is only the fallback.
const AnimatorTransition* Animator::ChooseTransition() const {
    const AnimatorTransition* untriggered = nullptr;
    for (const AnimatorTransition& t : loaded_->transitions) {
        if (!Holds(t)) {
            continue;
        }
        if (!t.trigger.empty()) {
            return &t;
        }
        if (untriggered == nullptr) {
            untriggered = &t;
        }
    }
    return untriggered;
}

// Uses Leads and not Holds, so a trigger that only waits for an exit time is kept. It runs after
// the transition of this update and therefore judges by the state just entered.
void Animator::DropUntakableTriggers() {
    std::erase_if(triggers_, [this](const std::string& name) {
        return std::none_of(loaded_->transitions.begin(), loaded_->transitions.end(),
                            [&](const AnimatorTransition& t) { return t.trigger == name && Leads(t); });
    });
}

void Animator::MeasureGroundSpeed(float seconds) {
    constexpr float kSmoothingSeconds = 0.1f;
    const Vec3 at = transform().position();
    if (lastPosition_ && seconds > 0) {
        const float moved = glm::length(Vec2(at.x - lastPosition_->x, at.z - lastPosition_->z));
        // Moves toward the measured speed by a share that depends on the step, so smoothing is
        // much the same at any frame rate: about 15% of the gap in 1/60 second, 63% in 0.1 second.
        groundSpeed_ += (moved / seconds - groundSpeed_) * (1 - std::exp(-seconds / kSmoothingSeconds));
    }
    lastPosition_ = at;
}

double Animator::PlaybackRate(const Playing& playing) const {
    const AnimatorState& state = loaded_->states[static_cast<size_t>(playing.state)];
    // With a reference of 2, a ground speed of 3 plays at 1.5 times the state's speed, and 5 is
    // held at 2 times.
    const float follow = state.speedReference > 0
                             ? std::clamp(groundSpeed_ / state.speedReference, 0.0f, kMaxSpeedRate)
                             : 1.0f;
    return static_cast<double>(state.speed) * follow;
}

void Animator::Advance(float seconds) {
    if (!loaded_) {
        return;
    }
    MeasureGroundSpeed(seconds);
    if (const AnimatorTransition* t = ChooseTransition()) {
        triggers_.erase(t->trigger);
        Enter(t->to, t->duration);
    }
    DropUntakableTriggers();

    const double from = current_.time;
    const bool includeFrom = current_.fresh;
    current_.time += static_cast<double>(seconds) * PlaybackRate(current_);
    current_.fresh = false;
    if (fadeDuration_ > 0) {
        // The outgoing state is posed first and at full weight, because the current one is then
        // applied over it with the fade's weight. 0.1 seconds into a fade of 0.25 that weight is
        // 0.4.
        previous_.time += static_cast<double>(seconds) * PlaybackRate(previous_);
        fadeElapsed_ += seconds;
        if (const AnimationClip* clip = previous_.binding.clip()) {
            previous_.binding.Apply(ClipTime(*clip, previous_.time));
        }
    }
    const float weight = fadeDuration_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
    if (const AnimationClip* clip = current_.binding.clip()) {
        current_.binding.Apply(ClipTime(*clip, current_.time), weight);
        const Ref<Animator> self(this);
        const double to =
            clip->loop ? current_.time : std::min(current_.time, static_cast<double>(clip->length));
        FireEvents(*clip, from, to, includeFrom, sceneObject(),
                   [self] { return self && self->isActiveAndEnabled(); });
        // A handler may have destroyed this animator, and then no member may be touched any more.
        if (!self) {
            return;
        }
    }
    if (weight >= 1) {
        fadeDuration_ = 0;
        previous_ = Playing{};
    }
}

}  // namespace platform::anim
