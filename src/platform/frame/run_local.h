#pragma once

#include <memory>
#include <type_traits>

#include "platform/frame/runtime.h"

// Whose state is whose. Each Runtime is one run of the game, and a process may host several runs
// one after another (tests boot the game again and again). State kept outside the scene is of one
// of two kinds, and the way it is reached says which:
// - RunLocal<T> (below): the run's. Made on first use in a run, owned by its runtime, gone with it;
//   the next run starts afresh. This is everything a run is given at boot (its user, data and
//   resource folders, platform kind, seed, screen size, whether the interface is hidden: the app
//   hands them over right after it makes the runtime) and everything it makes or changes while it
//   plays (touches, canvases, services, the preference store, draw lists, web transfers).
// - ProcessWide<T> (process_wide.h): the process's, shared by every run. The log, the font library
//   and glyph atlas, the component registry, counters of ids that must never repeat, and caches of
//   what every run would make alike: files parsed (keyed by full path, so runs that read other
//   folders never share an entry), texts shaped, text converters opened.
// Nothing else keeps state. Any other static or global is a constant (constexpr, or a `static
// const` made once), one of the two pointers both kinds stand on (the running runtime and its
// routine scheduler), or the app's signal flag (all that a signal handler may touch).
namespace platform {

// One instance of T for each run of the game (each Runtime), made on first use and owned by that
// runtime, so it ends with its run and nothing carries over into the next one. T is made from the
// runtime when it takes one (to add its frame systems or read its clocks), else by default. Types
// that are their run's instance derive from it (`class PhysicsWorld : public
// RunLocal<PhysicsWorld>`); other state names a small struct of its own.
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
        runtime.AddLocal(Slot(), std::move(made));
        return instance;
    }

    // The instance of `runtime`, or none while nothing has used it.
    static T* Find(const Runtime& runtime) { return static_cast<T*>(runtime.FindLocal(Slot())); }

  private:
    // T's slot in every runtime, given the first time T is used (so a lookup is one index).
    static size_t Slot() {
        static const size_t slot = Runtime::NewLocalSlot();
        return slot;
    }
};

}  // namespace platform
