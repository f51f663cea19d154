/*
 * Loads its clips once at creation; starting one binds it to the object and rewinds the clock that
 * Advance moves on. Advance sets the new pose before it raises the events just passed, so their
 * handlers find the object already posed. The plays_ counter changes at every start and stop,
 * which is how Advance tells that a handler has changed the playback.
 */
#include "platform/anim/animation.h"

#include "platform/log/log.h"

namespace platform::anim {

void Animation::OnCreated() {
    AnimatedComponent::OnCreated();
    if (!clip.empty()) {
        defaultClip_ = LoadClip(clip.path);
        if (defaultClip_) {
            loaded_.push_back(defaultClip_);
        }
    }
    for (const ResourcePath& path : clips) {
        if (auto loaded = LoadClip(path.path)) {
            loaded_.push_back(std::move(loaded));
        }
    }
    if (playAutomatically) {
        Play();
    }
}

bool Animation::Play() {
    if (!defaultClip_) {
        log::Error("The animation on '{}' has no default clip to play", sceneObject().name());
        return false;
    }
    Start(defaultClip_);
    return true;
}

bool Animation::Play(std::string_view name) {
    // The first match wins. The default clip was loaded first, so it hides a listed clip of the
    // same name.
    for (const auto& c : loaded_) {
        if (c->name == name) {
            Start(c);
            return true;
        }
    }
    log::Error("The animation on '{}' has no clip '{}'", sceneObject().name(), name);
    return false;
}

void Animation::Start(std::shared_ptr<const AnimationClip> clip) {
    binding_ = ClipBinding(std::move(clip), sceneObject());
    time_ = 0;
    fresh_ = true;
    playing_ = true;
    ++plays_;
}

void Animation::Stop() {
    playing_ = false;
    ++plays_;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ && binding_.clip() != nullptr && binding_.clip()->name == name;
}

void Animation::Advance(float seconds) {
    const AnimationClip* current = binding_.clip();
    if (!playing_ || current == nullptr) {
        return;
    }
    const double from = time_;
    // True only on the first step after a start, so an event at time 0 is raised then and an event
    // at a later step's starting time is not raised twice.
    const bool includeFrom = fresh_;
    time_ += seconds;
    fresh_ = false;
    const bool ended = !current->loop && time_ >= current->length;
    binding_.Apply(ClipTime(*current, time_));
    // Cleared before the events are raised: a handler that calls Play sets playing_ again, and
    // clearing it afterwards would stop the new clip.
    if (ended) {
        playing_ = false;
    }
    // An event that starts or stops a clip ends the events of this one.
    const Ref<Animation> self(this);
    const uint64_t play = plays_;
    // A 2-second clip stepped from 1.9 by 0.2 has time_ 2.1, but its events are raised only up to
    // 2.
    const double to = current->loop ? time_ : std::min(time_, static_cast<double>(current->length));
    FireEvents(*current, from, to, includeFrom, sceneObject(),
               [self, play] { return self && self->isActiveAndEnabled() && self->plays_ == play; });
}

}  // namespace platform::anim
