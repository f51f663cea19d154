#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/fields.h"

namespace platform {

// Stand-in for the app-event SDK: initialisation completes on a later frame; activations and events
// go to the event log with the sink "app-event".
class AppEventSdk {
  public:
    // The SDK of the running game.
    static AppEventSdk& Get();

    bool IsInitialized() const { return initialized_; }
    // Completes in the next frame; `onHide` would be told when the SDK covers the game (never, here).
    void Initialize(std::function<void()> onComplete, std::function<void(bool isGameShown)> onHide);
    void ActivateApp();
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Json& parameters);

    // Test control: the next initialisation fails (completes without initialising).
    void SetFailInitialization(bool fail) { failInitialization_ = fail; }
    int activations() const { return activations_; }

  private:
    bool initialized_ = false;
    bool initializing_ = false;
    bool failInitialization_ = false;
    int activations_ = 0;
    std::function<void(bool)> onHide_;
};

}  // namespace platform
