/*
 * Initialisation is a small state machine: Initialize raises `initializing_`, and a call posted to
 * the main loop queue lowers it and settles `initialized_`. Until that has succeeded, activations
 * and events are dropped, not kept for later.
 */
#include "platform/sdk/app_event_sdk.h"

#include "platform/frame/run_local.h"
#include "platform/sdk/event_log.h"
#include "platform/sdk/main_loop_queue.h"

namespace platform {

AppEventSdk& AppEventSdk::Get() {
    return RunLocal<AppEventSdk>::Get();
}

void AppEventSdk::Initialize(std::function<void()> onComplete, std::function<void(bool)> onHide) {
    if (initialized_ || initializing_) {
        return;
    }
    initializing_ = true;
    onHide_ = std::move(onHide);
    RunLocal<MainLoopQueue>::Get().Post(0, [this, onComplete = std::move(onComplete)] {
        initializing_ = false;
        // A failed attempt leaves both flags false, so Initialize can be called again.
        // `onComplete` runs either way, so the caller has to ask IsInitialized.
        initialized_ = !failInitialization_;
        if (onComplete) {
            onComplete();
        }
    });
}

void AppEventSdk::ActivateApp() {
    if (!initialized_) {
        return;
    }
    ++activations_;
    event_log::Append("app-event", "app_activated", std::nullopt, Json::object());
}

void AppEventSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                              const Json& parameters) {
    if (initialized_) {
        event_log::Append("app-event", name, valueToSum, parameters);
    }
}

}  // namespace platform
