/*
 * Plays animation clips on a tree of scene objects. ClipBinding resolves the track paths once, and
 * Apply then samples the tracks and writes the values to the objects found. ClipTime folds a
 * playback time into the clip for Apply, while FireEvents takes playback times unwrapped, so that
 * it can tell which loops have passed. Objects and components are held as Refs and tested before
 * use, since they may be gone by then.
 */
#include "platform/anim/clip_sampler.h"

#include <cmath>
#include <set>

#include "platform/log/log.h"

namespace platform::anim {
namespace {

// Content problems are reported once each, not at every loop or state change.
template <class... Args>
void WarnOnce(const std::string& key, fmt::format_string<Args...> format, Args&&... args) {
    static std::set<std::string> reported;
    if (reported.insert(key).second) {
        log::Warning(format, std::forward<Args>(args)...);
    }
}

void Deliver(const AnimationClip& clip, const std::string& event, SceneObject& receiver) {
    // The list is copied into Refs first, because an operation may add or destroy components while
    // the loop runs.
    std::vector<Ref<Component>> components;
    for (const auto& c : receiver.components()) {
        components.emplace_back(c.get());
    }
    bool received = false;
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.get()) {
            // The call stands before ||, so the components further on still get the event after
            // one has taken it.
            received = c->CallOperation(event) || received;
        }
    }
    if (!received) {
        WarnOnce("event " + clip.name + '/' + event + '@' + receiver.name(),
                 "The event '{}' of the clip '{}' has no receiver on '{}'", event, clip.name,
                 receiver.name());
    }
}

template <int N>
glm::vec<N, float> Channels(const ClipTrack& track, float time, glm::vec<N, float> current) {
    for (int i = 0; i < N; ++i) {
        // An empty channel keeps the current value: a clip that moves only y leaves x and z alone.
        if (!track.channels[static_cast<size_t>(i)].empty()) {
            current[i] = track.channels[static_cast<size_t>(i)].Evaluate(time);
        }
    }
    return current;
}

}  // namespace

ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, SceneObject& root)
    : clip_(std::move(clip)) {
    if (!clip_) {
        return;
    }
    for (const ClipTrack& track : clip_->tracks) {
        SceneObject* object = track.path.empty() ? &root : root.Find(track.path);
        if (object == nullptr) {
            WarnOnce("path " + clip_->name + '/' + track.path + '@' + root.name(),
                     "The clip '{}' animates '{}', which '{}' does not have", clip_->name, track.path,
                     root.name());
            continue;
        }
        // The track pointer stays valid because clip_ shares ownership of the clip. The graphic
        // and the rect may be missing, so Apply tests them before use.
        bound_.push_back(
            {&track, object, object->GetComponent<ui::Graphic>(), object->GetComponent<ui::RectTransform>()});
    }
}

void ClipBinding::Apply(float time, float weight) const {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    for (const Bound& b : bound_) {
        SceneObject* object = b.object.get();
        if (object == nullptr) {
            continue;
        }
        Transform& t = object->transform();
        switch (b.track->property) {
            case ClipProperty::Position:
                // The mix starts from the present value, so repeated calls add up: from 2 towards
                // 10 at weight 0.25 gives 4, then 5.5.
                t.SetLocalPosition(
                    glm::mix(t.localPosition(), Channels<3>(*b.track, time, t.localPosition()), w));
                break;
            case ClipProperty::Scale:
                t.SetLocalScale(glm::mix(t.localScale(), Channels<3>(*b.track, time, t.localScale()), w));
                break;
            case ClipProperty::Rotation: {
                const Quat target = FromEuler(Channels<3>(*b.track, time, t.localEulerAngles()));
                t.SetLocalRotation(w >= 1 ? target : glm::slerp(t.localRotation(), target, w));
                break;
            }
            case ClipProperty::Color:
                if (ui::Graphic* g = b.graphic.get()) {
                    const Vec4 now(g->color.r, g->color.g, g->color.b, g->color.a);
                    const Vec4 c = glm::mix(now, Channels<4>(*b.track, time, now), w);
                    g->SetColor({c.x, c.y, c.z, c.w});
                }
                break;
            case ClipProperty::AnchoredPosition:
                if (ui::RectTransform* r = b.rect.get()) {
                    r->anchoredPosition =
                        glm::mix(r->anchoredPosition, Channels<2>(*b.track, time, r->anchoredPosition), w);
                }
                break;
        }
    }
}

float ClipTime(const AnimationClip& clip, double playbackTime) {
    if (clip.length <= 0) {
        return 0;
    }
    if (clip.loop) {
        // With a length of 2, a playback time of 5 gives 1 and exactly 2 gives 0; without looping
        // both give 2.
        return static_cast<float>(std::fmod(std::max(0.0, playbackTime), static_cast<double>(clip.length)));
    }
    return static_cast<float>(std::clamp(playbackTime, 0.0, static_cast<double>(clip.length)));
}

void FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom, SceneObject& receiver,
                const std::function<bool()>& keepGoing) {
    if (clip.events.empty() || to < from) {
        return;
    }
    const Ref<SceneObject> alive(&receiver);
    const double length = clip.length;
    const bool loops = clip.loop && length > 0;
    // With length 2 and an event at 0.5, going from 1.9 to 4.6 covers loops 0 to 2 and fires at
    // 2.5 and 4.5.
    const auto firstLoop = loops ? static_cast<int64_t>(std::floor(std::max(0.0, from) / length)) : 0;
    const auto lastLoop = loops ? static_cast<int64_t>(std::floor(to / length)) : 0;
    for (int64_t loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const ClipEvent& e : clip.events) {
            const double at = static_cast<double>(loop) * length + e.time;
            // Leaving out `from` lets the next call start where this one ended without firing an
            // event twice; includeFrom lets an event at the very start count.
            const bool inside = (at > from || (includeFrom && at >= from)) && at <= to;
            if (!inside) {
                continue;
            }
            // Tested before each event, as the one before may have destroyed the receiver or
            // stopped the player.
            if (!alive || !keepGoing()) {
                return;
            }
            Deliver(clip, e.name, receiver);
        }
    }
}

}  // namespace platform::anim
