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
// selected interface element is a relay marked to let touches through.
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
    platform::Routine removeListener(Touch touchType, int instanceID);

    bool touch = false;
};

}  // namespace longshot
