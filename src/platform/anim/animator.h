#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/clip_sampler.h"
#include "platform/scene/fields.h"

namespace platform::anim {

// Plays the states of a controller on its object and the body parts below it. Integer parameters
// ("State") and triggers choose the transitions (see AnimatorController for the order).
//
// Events: the clip of the state being played raises its named events on the components of this
// object only (not on its parts or its parents); a state being faded out raises none.
//
// Triggers: a trigger stays set until a transition takes it, or until an update ends in which no
// transition that needs it leads from the current state with its integer conditions holding (it may
// still wait there for an exit time). So a trigger raised together with the parameter it goes with
// is never lost, and one that nothing could take is dropped and fires nothing later.
//
// Ground speed: every update measures how fast this object moves over the ground (its horizontal
// world speed, smoothed over about a tenth of a second); a state with a speed reference plays at
// that speed divided by the reference, between 0 and kMaxSpeedRate times its own speed, so a walk
// cycle keeps pace with whatever moves the object and comes to rest when it stops.
//
// Switching the animator off (SetEnabled(false)) freezes the body where it is.
class Animator : public AnimatedComponent {
  public:
    static constexpr float kMaxSpeedRate = 2;

    ResourcePath controller;

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // The state being played (the target of a running cross-fade); empty without a controller.
    std::string currentStateName() const;
    float currentStateTime() const { return current_.time; }
    bool isInTransition() const { return fadeDuration_ > 0; }
    // The smoothed horizontal speed of this object, metres per second.
    float groundSpeed() const { return groundSpeed_; }

    void Advance(float seconds) override;

    static void Fields(FieldTable<Animator>& t) { t.Add("controller", &Animator::controller); }

  protected:
    void OnCreated() override;

  private:
    struct Playing {
        int state = -1;
        double time = 0;
        bool fresh = true;  // its time-0 events are still to come
        ClipBinding binding;
    };
    void Enter(int state, float duration);
    void MeasureGroundSpeed(float seconds);
    const AnimatorTransition* ChooseTransition() const;
    bool Leads(const AnimatorTransition& transition) const;
    bool Holds(const AnimatorTransition& transition) const;
    void DropUntakableTriggers();
    double NormalizedTime(const Playing& playing) const;
    double PlaybackRate(const Playing& playing) const;

    std::shared_ptr<const AnimatorController> loaded_;
    std::map<std::string, int> integers_;
    std::set<std::string> triggers_;
    Playing current_;
    Playing previous_;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::optional<Vec3> lastPosition_;
    float groundSpeed_ = 0;
};

}  // namespace platform::anim
