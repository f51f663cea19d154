#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>

#include "platform/frame/runtime.h"

namespace platform {

// One instance of T for each run of the game (each Runtime), made on first use and owned by that
// runtime, so it ends with its run and nothing carries over into the next one. T is made from the
// runtime when it takes one (to add its frame systems or read its clocks), else by default.
template <class T>
class RunLocal {
  public:
    // The instance of the running game, made on first use.
    static T& Get() {
        Runtime& runtime = Runtime::Get();
        if (T* found = Find(runtime)) {
            return *found;
        }
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Runtime&>) {
            made = std::make_shared<T>(runtime);
        } else {
            made = std::make_shared<T>();
        }
        T& instance = *made;
        runtime.AddLocal(typeid(T), std::move(made));
        return instance;
    }

    // The instance of `runtime`, or none while nothing has used it.
    static T* Find(const Runtime& runtime) { return static_cast<T*>(runtime.FindLocal(typeid(T))); }
};

}  // namespace platform
