#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/clip_sampler.h"
#include "platform/scene/fields.h"

namespace platform::anim {

// Plays one clip at a time on its object (interface panels, props): by name, or the default clip.
// A looping clip plays until stopped; any other stops at its end, where its last pose stays. The
// clip's events reach the components of this object. Stop leaves the pose where it is.
class Animation : public AnimatedComponent {
  public:
    ResourcePath clip;                // the default clip
    std::vector<ResourcePath> clips;  // every clip it can play by name (the default one counts too)
    bool playAutomatically = false;   // play the default clip when created

    // Starts the default clip from its beginning; false when there is none.
    bool Play();
    // Starts the clip with this name from its beginning; false (and logged) when there is none.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const;

    void Advance(float seconds) override;

    static void Fields(FieldTable<Animation>& t) {
        t.Add("clip", &Animation::clip)
            .Add("clips", &Animation::clips)
            .Add("playAutomatically", &Animation::playAutomatically);
    }

  protected:
    void OnCreated() override;

  private:
    void Start(std::shared_ptr<const AnimationClip> clip);

    std::shared_ptr<const AnimationClip> defaultClip_;
    std::vector<std::shared_ptr<const AnimationClip>> loaded_;
    ClipBinding binding_;
    double time_ = 0;
    bool fresh_ = false;
    bool playing_ = false;
    uint64_t plays_ = 0;  // counts starts and stops
};

}  // namespace platform::anim
