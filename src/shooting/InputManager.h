#pragma once

#include <functional>
#include <map>

#include "core/GameTypes.h"
#include "core/ServiceSingleton.h"
#include "platform/frame/routine.h"
#include "platform/math/math.h"

namespace longshot {

// Turns the platform's touches into Down, Press and Up events for the listeners of the 3D view,
// with the pointer position. A touch that begins on the interface is not dispatched, unless the
// selected interface element is a relay marked to let touches through. While the game is paused a
// touch neither begins nor drags; its end is still dispatched, so that the view lets go of it.
//
// Beside the touches, the desktop's mouse: the right button switches between the crosshair and the
// scope, the wheel turned up enters the scope and turned down leaves it; each only where the HUD's
// zoom-in area (entering) or zoom-out button (leaving) is shown, as those are the touch path's
// ways in and out (so not during the bullet camera, under the pause menu or while a finger drags).
class InputManager : public ServiceSingleton<InputManager> {
  public:
    using TouchCallback = std::function<void(platform::Vec2)>;

    void Load(std::function<void()> complete) override { complete(); }
    // Registers or replaces the listener `instanceID` of `touchType`; takes effect at once.
    void AddListener(Touch touchType, int instanceID, TouchCallback callback);
    // Empties that listener's callback at the end of this frame; its key stays.
    void RemoveListener(Touch touchType, int instanceID);
    void ClearAllListener();
    bool IsPointerOverUI() const;

    // Listeners by kind, then by instance id.
    std::map<Touch, std::map<int, TouchCallback>> touchCallbackDictionary;

  protected:
    void OnCreated() override;
    void OnFrame() override;

  private:
    void Callback(Touch touchType);
    void FollowMouseScope();
    platform::Routine removeListener(Touch touchType, int instanceID);

    bool touch = false;
};

}  // namespace longshot
