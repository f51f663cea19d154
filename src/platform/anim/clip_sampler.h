#pragma once

#include <memory>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"

namespace platform::anim {

// A clip's tracks found on one object tree, so that sampling does not look paths up again.
class ClipBinding {
  public:
    ClipBinding() = default;
    ClipBinding(std::shared_ptr<const AnimationClip> clip, SceneObject& root);

    const AnimationClip* clip() const { return clip_.get(); }
    // Poses the tree at `time` (seconds into the clip, already wrapped); with a weight below 1 each
    // animated value moves only that far from what it is now towards the clip's value.
    void Apply(float time, float weight = 1) const;

  private:
    struct Bound {
        const ClipTrack* track;
        Ref<SceneObject> object;
        Ref<ui::Graphic> graphic;
        Ref<ui::RectTransform> rect;
    };
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Bound> bound_;
};

// The time within the clip for a playback time: wrapped when it loops, held at the end otherwise.
float ClipTime(const AnimationClip& clip, double playbackTime);

// Calls the named events whose playback times lie in (from, to], or [from, to] with `includeFrom`,
// on the components of `receiver`, once per loop passed. Stops when `keepGoing` turns false (the
// player was switched off or destroyed by an event).
void FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom, SceneObject& receiver,
                const std::function<bool()>& keepGoing);

}  // namespace platform::anim
