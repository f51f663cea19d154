#pragma once

#include <functional>

#include "platform/anim/animation_curve.h"
#include "platform/scene/component.h"

namespace longshot {

// Glides the main camera from where it is to a pose over a time, eased by a curve, and calls back
// on arrival.
class CameraMove : public platform::Component {
  public:
    // `targetRotation` is Euler angles in degrees.
    void CameraMoveStart(const platform::Vec3& targetPosition, const platform::Vec3& targetRotation,
                         float arriveTime, std::function<void()> arriveAction);
    // Stops where the glide is, without the arrival call.
    void MoveEnd() { SetEnabled(false); }

    platform::anim::AnimationCurve animationCurve = platform::anim::AnimationCurve::Linear(0, 0, 1, 1);

    static void Fields(platform::FieldTable<CameraMove>& t) {
        t.Add("animationCurve", &CameraMove::animationCurve);
    }

  protected:
    void OnCreated() override;
    void OnLateFrame() override;

  private:
    platform::Ref<platform::SceneObject> cameraTransform;
    float time = 0;
    float arriveTime = 0;
    platform::Vec3 startPosition{0};
    platform::Vec3 targetPosition{0};
    platform::Quat startRotation{platform::kIdentity};
    platform::Quat targetRotation{platform::kIdentity};
    std::function<void()> arriveAction;
};

}  // namespace longshot
