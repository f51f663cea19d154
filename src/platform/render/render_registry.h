#pragma once

#include <algorithm>
#include <vector>

#include "platform/frame/run_local.h"
#include "platform/scene/object.h"

namespace platform::render {

// The components of one kind that the renderer looks at each frame, the run's. A component adds
// itself when it is made; destroyed ones drop out by themselves, since the list holds weak
// references.
template <class T>
class Registry : public RunLocal<Registry<T>> {
  public:
    static void Add(T* component) { Registry::Get().entries_.emplace_back(component); }

    // Every live component of the kind in the running game's scene, active or not, in the order
    // made; trees built from a template but not yet in the scene are left out.
    static std::vector<T*> InRunningScene() {
        std::vector<T*> found;
        if (!Runtime::Exists()) {
            return found;
        }
        std::vector<Ref<T>>& all = Registry::Get().entries_;
        std::erase_if(all, [](const Ref<T>& r) { return !r; });
        const Scene* scene = &Runtime::Get().scene();
        for (const Ref<T>& r : all) {
            if (r->sceneObject().scene() == scene) {
                found.push_back(r.get());
            }
        }
        return found;
    }

  private:
    std::vector<Ref<T>> entries_;
};

}  // namespace platform::render
