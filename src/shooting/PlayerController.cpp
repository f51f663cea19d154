/*
 * Touches arrive through the listeners: a drag only sets endLocalEulerAngle, and OnLateFrame turns
 * the view towards it, adds the recoil, zooms and clamps. A tap goes from TouchUp to
 * GameManager::Shoot, while Shoot here only starts the cooldown and the kick. OnFrame runs down
 * the cooldown and the tap timer in game time.
 */
#include "shooting/PlayerController.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/Settings.h"
#include "shooting/InputManager.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"

namespace longshot {
namespace {

// Per rendered frame, whatever its length: the share of the remaining turn and zoom covered.
constexpr float kTurnFactor = 0.4f;
constexpr float kZoomFactor = 0.4f;
// With kickPower 3 the kick loses 0.3 degrees a frame, so one shot's recoil lasts about ten
// frames.
constexpr float kKickDecay = 0.1f;  // of kickPower, per frame
constexpr float kZoomArrived = 0.01f;
constexpr float kTapDistance = 50;  // pixels

// The factor itself is eased: 0.4 becomes 0.352, so a zoom from 60 towards 15 first falls to
// 44.16. Called anew each frame from the value reached, it closes in on the target without quite
// landing.
float SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    t = -2 * t * t * t + 3 * t * t;
    return from + (to - from) * t;
}

// Within ±bound degrees of straight ahead, for an angle read back in [0, 360).
float ClampAngle(float angle, float bound) {
    // With a bound of 30, 40 becomes 30 and 300 becomes 330, while 350 (ten degrees the other way)
    // stays.
    return angle > 180 ? std::max(angle, 360 - bound) : std::min(angle, bound);
}

bool InScope() {
    return GameManager::instance()->SniperState() == SniperState::Scope;
}

}  // namespace

void PlayerController::AddListener() {
    InputManager& input = *InputManager::instance();
    const int id = GetInstanceID();
    // One id serves all three kinds, so connecting twice replaces the callbacks and does not
    // double them.
    input.AddListener(Touch::Down, id, [this](platform::Vec2 p) { TouchDown(p); });
    input.AddListener(Touch::Up, id, [this](platform::Vec2 p) { TouchUp(p); });
    input.AddListener(Touch::Press, id, [this](platform::Vec2 p) { CameraMove(p); });
}

void PlayerController::RemoveListener() {
    InputManager& input = *InputManager::instance();
    for (Touch kind : {Touch::Down, Touch::Up, Touch::Press}) {
        input.RemoveListener(kind, GetInstanceID());
    }
}

void PlayerController::Shoot() {
    curFireRate = fireRate;
    curKickPower += kickPower;
}

void PlayerController::CameraMove(platform::Vec2 position) {
    if (position != prevTouchPosition) {
        const platform::Vec2 step = DragDegreesPerPixel(InScope());
        Aim(step.x * (position.x - prevTouchPosition.x), step.y * (position.y - prevTouchPosition.y));
        prevTouchPosition = position;
    }
}

void PlayerController::CameraMove(float diffX, float diffY) {
    const float s = InScope() ? zoomDPI : normalDPI;
    Aim(s * diffX, s * diffY);
}

void PlayerController::Aim(float right, float up) {
    // Measured from the orientation reached, not from the earlier aim, so the unfinished part of a
    // turn is dropped at each new step. Pitch grows downwards, hence the minus for up.
    const platform::Vec3 e = transform().localEulerAngles();
    endLocalEulerAngle = {e.x - up, e.y + right, e.z};
}

platform::Vec2 PlayerController::DragDegreesPerPixel(bool scope) const {
    const Settings& settings = CurrentSettings();
    const float crosshair = normalDPI * settings.crosshairSensitivity;
    float s = crosshair;
    if (scope && settings.scopeFollowsFieldOfView) {
        // The picture's degrees per pixel shrink with the tangent of half the field of view.
        const float fov = camera ? camera->fieldOfView : zoomFovValue;
        // With a normalDPI of 0.1, both sensitivities at 1 and the view at 15 of 60 degrees, this
        // gives about 0.023 degrees per pixel. The live field of view is used, so the drag slows
        // gradually as the zoom closes in.
        s = crosshair * std::tan(glm::radians(fov) / 2) / std::tan(glm::radians(originFovValue) / 2) *
            settings.scopeSensitivity;
    } else if (scope) {
        s = zoomDPI * settings.scopeSensitivity;
    }
    return {s, settings.invertVerticalAim ? -s : s};
}

platform::Vec3 PlayerController::LocalAnglesTowards(const platform::Vec3& point) const {
    const platform::Quat toward = platform::LookRotation(point - camera->transform().position());
    const platform::Transform* post = transform().parent();
    // The parent's rotation is taken out, because the aim is kept in local angles.
    return platform::ToEuler(post != nullptr ? glm::inverse(post->rotation()) * toward : toward);
}

void PlayerController::TouchDown(platform::Vec2 position) {
    prevTouchPosition = position;
    firstTouchPosition = position;
    touchDownTime = shootTime;
    SetMoveUI(true);
}

void PlayerController::TouchUp(platform::Vec2 position) {
    // Only the scope view fires. Rounding lets 15.4 count as 15, since the zoom approaches its
    // value gradually.
    const bool zoomArrived = std::nearbyint(camera->fieldOfView) <= std::nearbyint(zoomFovValue);
    if (zoomArrived && touchDownTime >= 0 && glm::distance(firstTouchPosition, position) < kTapDistance) {
        GameManager::instance()->Shoot();
    }
    SetMoveUI(false);
}

void PlayerController::SetMoveUI(bool move) {
    if (auto* hud = UIManager::instance()->GetUIStep<UIStep_InGame>(GameStep::InGame)) {
        hud->SetMoveUI(move);
    }
}

void PlayerController::OnFrame() {
    const float dt = platform::GameTime().deltaTime;
    if (curFireRate > 0) {
        curFireRate -= dt;
    }
    if (touchDownTime > 0) {
        touchDownTime -= dt;
    }
}

void PlayerController::OnLateFrame() {
    platform::Vec3 aim = endLocalEulerAngle;
    // The kick goes into a copy of the aim, so the view sinks back to endLocalEulerAngle once it
    // has decayed.
    if (curKickPower > 0) {
        aim.x -= curKickPower;
        curKickPower -= kKickDecay * kickPower;
    }
    platform::Transform& t = transform();
    t.SetLocalRotation(glm::slerp(t.localRotation(), platform::FromEuler(aim), kTurnFactor));

    const float fov = InScope() ? zoomFovValue : originFovValue;
    if (std::abs(camera->fieldOfView - fov) > kZoomArrived) {
        // A touch held while the view is still zooming is no longer a tap; -1 fails the test in
        // TouchUp.
        touchDownTime = -1;
        camera->fieldOfView = SmoothStep(camera->fieldOfView, fov, kZoomFactor);
    }

    // Read after the turn, so the bounds hold for the final pose whatever the aim asked for. Roll
    // is reset to 0, and the character takes the yaw alone so that it does not tilt.
    const platform::Vec3 e = t.localEulerAngles();
    t.SetLocalEulerAngles({ClampAngle(e.x, bounds.x), ClampAngle(e.y, bounds.y), 0});
    if (character) {
        character->transform().SetLocalEulerAngles({0, ClampAngle(e.y, bounds.y), 0});
    }
}

}  // namespace longshot
