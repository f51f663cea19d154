#pragma once

#include <memory>

#include "platform/frame/runtime.h"

namespace platform {

// One instance of T for each run of the game (each Runtime): the platform's stand-ins for outside
// services keep their state here, so a new run in the same process starts afresh.
template <class T>
class PerRun {
  public:
    static T& Get() {
        Slot& slot = slot_();
        const uint64_t run = Runtime::Exists() ? Runtime::Get().runId() : 0;
        if (!slot.instance || slot.run != run) {
            slot.instance.reset();
            slot.run = run;
            slot.instance = std::make_unique<T>();
        }
        return *slot.instance;
    }

  private:
    struct Slot {
        std::unique_ptr<T> instance;
        uint64_t run = 0;
    };
    static Slot& slot_() {
        static Slot slot;
        return slot;
    }
};

}  // namespace platform
