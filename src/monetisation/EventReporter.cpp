/*
 * Brings up the app-event SDK without letting it block start-up. Load stores the loader's callback
 * and InitSdk either uses an SDK that is already running or waits for its answer in InitCallback.
 * Both ways end by calling the stored callback.
 */
#include "monetisation/EventReporter.h"

#include "platform/sdk/app_event_sdk.h"

namespace longshot {

using platform::AppEventSdk;

void EventReporter::Load(std::function<void()> action) {
    // Stored before InitSdk, which calls it straight away when the SDK is already up.
    callback = std::move(action);
    InitSdk();
}

void EventReporter::InitSdk() {
    AppEventSdk& sdk = AppEventSdk::Get();
    if (!sdk.IsInitialized()) {
        // The SDK answers on a later frame; by then this service may be gone.
        platform::Ref<EventReporter> self(this);
        sdk.Initialize(
            [self] {
                if (self) {
                    self->InitCallback();
                }
            },
            [self](bool shown) {
                if (self) {
                    self->OnHideApp(shown);
                }
            });
        return;
    }
    sdk.ActivateApp();
    // Emptied before the call, so loading is continued only once for each Load.
    if (auto done = std::exchange(callback, nullptr)) {
        done();
    }
}

void EventReporter::InitCallback() {
    AppEventSdk& sdk = AppEventSdk::Get();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
    } else {
        platform::log::Info("The app-event SDK failed to initialise; app events will be dropped");
    }
    // Runs after a failed initialisation too, so that start-up does not hang on the SDK.
    if (auto done = std::exchange(callback, nullptr)) {
        done();
    }
}

void EventReporter::OnHideApp(bool) {}

void EventReporter::LogEvent(const std::string& logEvent, std::optional<float> valueToSum,
                             const platform::Json& parameters) {
    AppEventSdk& sdk = AppEventSdk::Get();
    if (sdk.IsInitialized()) {
        sdk.LogAppEvent(logEvent, valueToSum, parameters);
    }
}

}  // namespace longshot
