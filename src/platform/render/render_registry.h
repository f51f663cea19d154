#pragma once

#include <algorithm>
#include <vector>

#include "platform/frame/runtime.h"
#include "platform/scene/object.h"

namespace platform::render {

// The components of one kind that the renderer looks at each frame. A component adds itself when
// it is made; destroyed ones drop out by themselves, since the list holds weak references.
template <class T>
class Registry {
  public:
    static void Add(T* component) { entries().emplace_back(component); }

    // Every live component of the kind in the running game's scene, active or not, in the order made.
    static std::vector<T*> InRunningScene() {
        std::vector<Ref<T>>& all = entries();
        std::erase_if(all, [](const Ref<T>& r) { return !r; });
        std::vector<T*> found;
        if (!Runtime::Exists()) {
            return found;
        }
        const Scene* scene = &Runtime::Get().scene();
        for (const Ref<T>& r : all) {
            if (r->sceneObject().scene() == scene) {
                found.push_back(r.get());
            }
        }
        return found;
    }

  private:
    static std::vector<Ref<T>>& entries() {
        static std::vector<Ref<T>> list;
        return list;
    }
};

}  // namespace platform::render
