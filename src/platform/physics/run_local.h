#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/frame/runtime.h"

namespace platform {

// One instance of T for each run of the game (each Runtime), made on first use. The runtime owns it
// through the frame system that drives it (T::kFramePhase, T::RunFrameSystem), so it ends with its
// run and nothing carries over into the next one.
template <class T>
class RunLocal {
  public:
    RunLocal(const RunLocal&) = delete;
    RunLocal& operator=(const RunLocal&) = delete;

    // The instance of the running game, made on first use.
    static T& Get() {
        Runtime& runtime = Runtime::Get();
        if (T* found = Find(runtime)) {
            return *found;
        }
        auto made = std::make_shared<T>(runtime);
        runtime.AddSystem(T::kFramePhase, [made](float seconds) { made->RunFrameSystem(seconds); });
        return *made;
    }

    // The instance of `runtime`, or none while nothing has used it.
    static T* Find(const Runtime& runtime) {
        for (const auto& [runId, instance] : Live()) {
            if (runId == runtime.runId()) {
                return static_cast<T*>(instance);
            }
        }
        return nullptr;
    }

  protected:
    explicit RunLocal(const Runtime& runtime) { Live().emplace_back(runtime.runId(), this); }
    ~RunLocal() {
        std::erase_if(Live(), [this](const auto& entry) { return entry.second == this; });
    }

  private:
    static std::vector<std::pair<uint64_t, RunLocal*>>& Live() {
        static std::vector<std::pair<uint64_t, RunLocal*>> live;
        return live;
    }
};

}  // namespace platform
