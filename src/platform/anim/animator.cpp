#include "platform/anim/animator.h"

#include <algorithm>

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

void Animator::Enter(int state, float duration) {
    previous_ = std::move(current_);
    current_ = Playing{};
    current_.state = state;
    current_.binding = ClipBinding(loaded_->states[static_cast<size_t>(state)].clip, sceneObject());
    fadeDuration_ = previous_.state >= 0 ? std::max(0.0f, duration) : 0;
    fadeElapsed_ = 0;
}

double Animator::NormalizedTime(const Playing& playing) const {
    const AnimationClip* clip = playing.binding.clip();
    return clip != nullptr && clip->length > 0 ? playing.time / clip->length : 1.0;
}

bool Animator::Holds(const AnimatorTransition& t) const {
    const bool fromHere = t.from.empty()
                              ? t.to != current_.state
                              : std::find(t.from.begin(), t.from.end(), current_.state) != t.from.end();
    if (!fromHere) {
        return false;
    }
    for (const auto& [name, value] : t.when) {
        if (GetInteger(name) != value) {
            return false;
        }
    }
    if (!t.trigger.empty() && !triggers_.contains(t.trigger)) {
        return false;
    }
    return !t.exitTime || NormalizedTime(current_) >= *t.exitTime;
}

const AnimatorTransition* Animator::ChooseTransition() const {
    for (const AnimatorTransition& t : loaded_->transitions) {
        if (Holds(t)) {
            return &t;
        }
    }
    return nullptr;
}

void Animator::Advance(float seconds) {
    if (!loaded_) {
        return;
    }
    if (const AnimatorTransition* t = ChooseTransition()) {
        Enter(t->to, t->duration);
    }
    triggers_.clear();

    const AnimatorState& state = loaded_->states[static_cast<size_t>(current_.state)];
    const double from = current_.time;
    const bool includeFrom = current_.fresh;
    current_.time += static_cast<double>(seconds) * state.speed;
    current_.fresh = false;
    if (fadeDuration_ > 0) {
        const AnimatorState& old = loaded_->states[static_cast<size_t>(previous_.state)];
        previous_.time += static_cast<double>(seconds) * old.speed;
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
