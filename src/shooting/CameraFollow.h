#pragma once

#include "platform/frame/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace longshot {

// Keeps a camera turned, smoothly, towards a moving object (the bullet of the bullet camera); the
// camera stays where it was put.
class CameraFollow : public platform::Component {
  public:
    void FollowStart(platform::Transform* followed);
    void ChangeTarget(platform::Transform* followed);
    void FollowEnd();
    // One turning step: a fifth of the way towards looking at the target, upright.
    void SmoothFollow();

    platform::Ref<platform::SceneObject> target;

  protected:
    void OnCreated() override { SetEnabled(false); }

  private:
    platform::Routine UpdateRoutine();
};

}  // namespace longshot
