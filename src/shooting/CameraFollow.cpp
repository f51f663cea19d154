/*
 * FollowStart enables the component and starts a routine that takes one turning step per frame.
 * ChangeTarget swaps the object looked at without starting another, as each step reads the target
 * afresh.
 */
#include "shooting/CameraFollow.h"

#include "platform/frame/runtime.h"
#include "platform/scene/scene_object.h"

namespace longshot {
namespace {

constexpr float kFollowFactor = 0.2f;  // of the remaining turn, per frame

}  // namespace

void CameraFollow::FollowStart(platform::Transform* followed) {
    ChangeTarget(followed);
    SetEnabled(true);
    StartRoutine(UpdateRoutine());
}

void CameraFollow::ChangeTarget(platform::Transform* followed) {
    target = followed != nullptr ? &followed->sceneObject() : nullptr;
}

void CameraFollow::FollowEnd() {
    target = nullptr;
    SetEnabled(false);
}

void CameraFollow::SmoothFollow() {
    // The turn moves by frames: it stands while game time does.
    if (!target || platform::GameTime().stopped) {
        return;
    }
    const platform::Vec3 toTarget = target->transform().position() - transform().position();
    // A camera exactly at the target has no direction to look in, so it keeps its rotation.
    if (glm::length(toTarget) <= 0) {
        return;
    }
    const platform::Quat look = platform::LookRotation(toTarget);
    // Each step starts from the turn reached so far: 10 degrees off becomes 8, then 6.4.
    transform().SetRotation(glm::slerp(transform().rotation(), look, kFollowFactor));
}

platform::Routine CameraFollow::UpdateRoutine() {
    while (true) {
        co_await platform::WaitFrame();
        SmoothFollow();
    }
}

}  // namespace longshot
