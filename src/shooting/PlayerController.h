#pragma once

#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace longshot {

// The player's rifle: turns drags into a smoothed, clamped aim, zooms between the crosshair and
// scope views, decides when a touch is a tap that fires, and applies the recoil and the fire-rate
// cooldown of each shot. The shot itself is GameManager::Shoot's.
class PlayerController : public platform::Component {
  public:
    // Connects the controls to touches on the 3D view, or disconnects them at the end of the frame.
    void AddListener();
    void RemoveListener();
    // A shot was just launched: the cooldown starts and the kick adds up.
    void Shoot();
    // The drag step: aims by how far the pointer moved since the last step, at the sensitivity of
    // the player's settings.
    void CameraMove(platform::Vec2 position);
    // Aims `diffX`, `diffY` pixels of finger movement away from the current orientation, at the
    // stage's own sensitivity (the HUD's edge areas).
    void CameraMove(float diffX, float diffY);
    // Degrees a drag turns the view per pixel, right and up, in the scope view or the crosshair
    // view: the stage's sensitivity times the settings' multiplier (in the scope, optionally the
    // crosshair view's scaled by the field of view), the vertical one negative when inverted.
    platform::Vec2 DragDegreesPerPixel(bool scope) const;

    // The local pitch and yaw (degrees, as local Euler angles) that turn the camera onto `point`.
    platform::Vec3 LocalAnglesTowards(const platform::Vec3& point) const;

    bool ShootEnable() const { return curFireRate <= 0; }
    platform::render::Camera* PlayerCamera() const { return camera.get(); }

    platform::Ref<platform::render::Camera> camera;
    platform::Ref<platform::SceneObject> character;
    float originFovValue = 60;      // degrees, crosshair view
    float zoomFovValue = 15;        // degrees, scope view
    float normalDPI = 0.1f;         // degrees per pixel, crosshair view
    float zoomDPI = 0.025f;         // degrees per pixel, scope view
    platform::Vec2 bounds{30, 60};  // largest pitch and yaw away from straight ahead, degrees
    float fireRate = 1;             // seconds of cooldown after a shot
    float kickPower = 3;            // degrees of recoil a shot adds
    float shootTime = 0.3f;         // longest touch that is a tap, seconds

    static void Fields(platform::FieldTable<PlayerController>& t) {
        t.Add("camera", &PlayerController::camera)
            .Add("character", &PlayerController::character)
            .Add("originFovValue", &PlayerController::originFovValue)
            .Add("zoomFovValue", &PlayerController::zoomFovValue)
            .Add("normalDPI", &PlayerController::normalDPI)
            .Add("zoomDPI", &PlayerController::zoomDPI)
            .Add("bounds", &PlayerController::bounds)
            .Add("fireRate", &PlayerController::fireRate)
            .Add("kickPower", &PlayerController::kickPower)
            .Add("shootTime", &PlayerController::shootTime);
    }

    float curFireRate = 0;
    float curKickPower = 0;
    float touchDownTime = 0;
    platform::Vec3 endLocalEulerAngle{0};
    platform::Vec2 firstTouchPosition{0};
    platform::Vec2 prevTouchPosition{0};

  protected:
    void OnFrame() override;
    void OnLateFrame() override;

  private:
    // Sets the aim target `right` and `up` degrees away from the current orientation.
    void Aim(float right, float up);
    void TouchDown(platform::Vec2 position);
    void TouchUp(platform::Vec2 position);
    void SetMoveUI(bool move);
};

}  // namespace longshot
