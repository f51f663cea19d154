#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/ServiceSingleton.h"
#include "platform/scene/fields.h"

namespace longshot {

// Wraps the app-event SDK: initialises it during start-up loading, reports the app activation and
// forwards named events. Start-up loading goes on whether or not the SDK comes up.
class EventReporter : public ServiceSingleton<EventReporter> {
  public:
    void Load(std::function<void()> action) override;
    void InitSdk();
    void InitCallback();
    void OnHideApp(bool isGameShown);
    // Dropped without a trace while the SDK is not initialised.
    void LogEvent(const std::string& logEvent, std::optional<float> valueToSum,
                  const platform::Json& parameters);

  private:
    std::function<void()> callback;
};

}  // namespace longshot
