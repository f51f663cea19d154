#include "ui/Tween.h"

#include "platform/frame/time.h"

namespace longshot {

void Tween::OnCreated() {
    if (playAwake) {
        Play();
    } else {
        SetEnabled(false);
    }
}

void Tween::Play() {
    SetEnabled(true);
    reverse = false;
    curTime = 0;
    waitTime = startDelay;
}

void Tween::Stop() {
    SetEnabled(false);
}

void Tween::Process(float) {}

platform::Transform& Tween::targetTransform() const {
    platform::SceneObject* object = target.get();
    return object != nullptr ? object->transform() : transform();
}

// A run without length is over at once.
float Tween::Ratio() const {
    if (playTime <= 0) {
        return reverse ? 0.0f : 1.0f;
    }
    return curTime / playTime;
}

void Tween::OnFrame() {
    const float deltaTime = platform::GameTime().deltaTime;
    if (waitTime > 0) {
        waitTime -= deltaTime;
        return;
    }
    curTime += reverse ? -deltaTime : deltaTime;
    const float ratio = Ratio();
    Process(animationCurve.Evaluate(ratio));
    if (reverse ? ratio <= 0 : ratio >= 1) {
        EndRun();
    }
}

// The return leg of PingPong starts from the end pose (elapsed time = playTime) and ends when the
// ratio falls to 0, where the next forward run starts from elapsed time 0; both turns wait
// `playDelay` when it is above 0.
void Tween::EndRun() {
    if (tweenPlayType == TweenPlayType::Once) {
        SetEnabled(false);
        return;
    }
    if (playDelay > 0) {
        waitTime = playDelay;
    }
    if (tweenPlayType == TweenPlayType::PingPong && !reverse) {
        reverse = true;
        curTime = playTime;
    } else {
        reverse = false;
        curTime = 0;
    }
}

}  // namespace longshot
