#pragma once

#include <algorithm>
#include <vector>

#include "platform/frame/run_local.h"
#include "platform/scene/object.h"

namespace platform::render {

// The components of one kind that the renderer looks at each frame, the run's. A component adds
// itself when it is made; destroyed ones drop out by themselves, since the list holds weak
// references: when the renderer next looks, or when the list has doubled since they were last
// dropped, so a run that never draws (headless) does not keep every renderer it ever made.
template <class T>
class Registry : public RunLocal<Registry<T>> {
  public:
    static void Add(T* component) {
        Registry& registry = Registry::Get();
        if (registry.entries_.size() >= registry.dropAt_) {
            registry.DropDestroyed();
        }
        registry.entries_.emplace_back(component);
    }

    // Every live component of the kind in the running game's scene, active or not, in the order
    // made; trees built from a template but not yet in the scene are left out.
    static std::vector<T*> InRunningScene() {
        std::vector<T*> found;
        if (!Runtime::Exists()) {
            return found;
        }
        Registry& registry = Registry::Get();
        registry.DropDestroyed();
        const std::vector<Ref<T>>& all = registry.entries_;
        const Scene* scene = &Runtime::Get().scene();
        for (const Ref<T>& r : all) {
            if (r->sceneObject().scene() == scene) {
                found.push_back(r.get());
            }
        }
        return found;
    }

  private:
    static constexpr size_t kFewestBeforeDropping = 64;

    void DropDestroyed() {
        std::erase_if(entries_, [](const Ref<T>& r) { return !r; });
        dropAt_ = std::max(kFewestBeforeDropping, 2 * entries_.size());
    }

    std::vector<Ref<T>> entries_;
    size_t dropAt_ = kFewestBeforeDropping;
};

}  // namespace platform::render
