/*
 * CameraMoveStart records both end poses and enables the component; OnLateFrame then blends
 * between them each frame until the time is up, and disables it again. One eased factor drives
 * position and rotation, so they arrive together.
 */
#include "shooting/CameraMove.h"

#include <algorithm>

#include "platform/frame/runtime.h"
#include "platform/render/camera.h"

namespace longshot {

void CameraMove::OnCreated() {
    if (platform::render::Camera* main = platform::render::Camera::main()) {
        cameraTransform = &main->sceneObject();
    }
    SetEnabled(false);
}

void CameraMove::CameraMoveStart(const platform::Vec3& position, const platform::Vec3& rotation,
                                 float seconds, std::function<void()> action) {
    SetEnabled(true);
    time = 0;
    arriveTime = seconds;
    if (cameraTransform) {
        startPosition = cameraTransform->transform().position();
        startRotation = cameraTransform->transform().rotation();
    }
    targetPosition = position;
    targetRotation = platform::FromEuler(rotation);
    arriveAction = std::move(action);
}

void CameraMove::OnLateFrame() {
    time += platform::GameTime().deltaTime;
    // A glide of no time arrives at once.
    const float u = arriveTime > 0 ? time / arriveTime : 1;
    // The last frame tends to overshoot: 1.02 s of a 1 s glide gives u = 1.02. The clamp keeps the
    // pose between the two ends.
    const float k = std::clamp(animationCurve.Evaluate(u), 0.0f, 1.0f);
    if (cameraTransform) {
        platform::Transform& camera = cameraTransform->transform();
        camera.SetPosition(glm::mix(startPosition, targetPosition, k));
        // The shorter way round: a quaternion and its negation are the same turn.
        const platform::Quat to =
            glm::dot(startRotation, targetRotation) < 0 ? -targetRotation : targetRotation;
        camera.SetRotation(glm::normalize(startRotation * (1 - k) + to * k));
    }
    if (u >= 1) {
        // Disabled before the call, because the action may start the next glide, which enables the
        // component again.
        SetEnabled(false);
        if (arriveAction) {
            // A new glide replaces arriveAction, so a copy is run instead of the member.
            const std::function<void()> action = arriveAction;
            action();
        }
    }
}

}  // namespace longshot
