#pragma once

#include "platform/anim/animation_curve.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"

namespace longshot {

enum class TweenPlayType { Once = 0, PingPong = 1, Loop = 2 };

// Animates a transform between two poses over `playTime` seconds of game time, shaped by
// `animationCurve` (time ratio to interpolation factor). `Once` ends at the end pose and switches
// itself off; `Loop` starts again from the start pose; `PingPong` runs forward, then back from the
// end pose to the start pose, and so on. `Loop` and `PingPong` wait `playDelay` at the end of each
// run when it is above 0, and run until stopped. Without a target the tween moves its own object.
class Tween : public platform::Component {
  public:
    platform::Ref<platform::SceneObject> target;
    bool playAwake = false;
    float startDelay = 0;
    float playTime = 1;
    float playDelay = 0;
    TweenPlayType tweenPlayType = TweenPlayType::Once;
    platform::anim::AnimationCurve animationCurve = platform::anim::AnimationCurve::Linear(0, 0, 1, 1);
    bool reverse = false;
    float curTime = 0;
    float waitTime = 0;

    // Starts forward from the start pose after the start delay.
    void Play();
    // Switches the tween off; the pose stays where it is.
    void Stop();
    virtual void Process(float ratio);

    template <class T>
    static void AddTweenFields(platform::FieldTable<T>& t) {
        t.template Add<platform::Ref<platform::SceneObject>>("target", &Tween::target)
            .template Add<bool>("playAwake", &Tween::playAwake)
            .template Add<float>("startDelay", &Tween::startDelay)
            .template Add<float>("playTime", &Tween::playTime)
            .template Add<float>("playDelay", &Tween::playDelay)
            .template Add<TweenPlayType>("tweenPlayType", &Tween::tweenPlayType)
            .template Add<platform::anim::AnimationCurve>("animationCurve", &Tween::animationCurve);
    }

  protected:
    void OnCreated() override;
    void OnFrame() override;
    platform::Transform& targetTransform() const;

  private:
    float Ratio() const;
    void EndRun();
};

}  // namespace longshot
