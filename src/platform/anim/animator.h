#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/clip_sampler.h"
#include "platform/scene/fields.h"

namespace platform::anim {

// Plays the states of a controller on its object and the body parts below it. Integer parameters
// ("State") and triggers choose the transitions; the clip of the state being played raises its
// named events on the components of this object. A trigger lasts for one animator update: a
// transition that needs it takes it then, and otherwise it is dropped, so a trigger set while no
// transition could use it never fires a transition later. Switching the animator off
// (SetEnabled(false)) freezes the body where it is.
class Animator : public AnimatedComponent {
  public:
    ResourcePath controller;

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // The state being played (the target of a running cross-fade); empty without a controller.
    std::string currentStateName() const;
    float currentStateTime() const { return current_.time; }
    bool isInTransition() const { return fadeDuration_ > 0; }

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
    const AnimatorTransition* ChooseTransition() const;
    bool Holds(const AnimatorTransition& transition) const;
    double NormalizedTime(const Playing& playing) const;

    std::shared_ptr<const AnimatorController> loaded_;
    std::map<std::string, int> integers_;
    std::set<std::string> triggers_;
    Playing current_;
    Playing previous_;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
};

}  // namespace platform::anim
