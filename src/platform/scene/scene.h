#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"

namespace platform {

class RoutineScheduler;

// The loaded scene: its top-level objects, every component in it, and the hook calls of a frame.
class Scene {
  public:
    explicit Scene(RoutineScheduler& scheduler);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    RoutineScheduler& scheduler() const { return scheduler_; }

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Adds a tree built outside the scene under `parent` (none: top level), then runs the creation
    // hooks of all its components before returning. Returns the root, or none if a hook destroyed it.
    SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);

    // Removes an object or component at the end of the current frame.
    void Destroy(Object* object);
    // Removes it now: its routines end, OnDestroyed runs for its components, it leaves the tree and
    // every Ref to it reads none. Its memory is freed at the end of the frame, so that a hook that
    // destroyed its own object can still return safely.
    void DestroyImmediate(Object* object);

    int rootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject* root(int index) const { return roots_[static_cast<size_t>(index)].get(); }
    // Finds an object by a slash-separated path of names from the top level.
    SceneObject* Find(std::string_view path) const;

    // One component of type T on an object active in the hierarchy, or none.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_) {
            if (c != nullptr && !c->destroying_ && c->owner_->activeInHierarchy()) {
                if (auto* typed = dynamic_cast<T*>(c)) {
                    return typed;
                }
            }
        }
        return nullptr;
    }

    // Counts every change of which objects are active and which components are on: a subsystem that
    // keeps its own view of them looks again only when the count has moved.
    uint64_t switchCount() const { return switchCount_; }
    void NoteSwitch() { ++switchCount_; }

    // The hook passes of one frame, in the order the frame loop calls them.
    void RunPendingStarts();
    void RunFrame();
    void RunLateFrame();
    void FlushDestroyed();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    // Destroys every object (at app exit).
    void Clear();

  private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& component);
    void Unregister(Component& component);
    void RunCreated(Component& component);
    void ApplyActivation(const std::vector<SceneObject*>& activated,
                         const std::vector<SceneObject*>& deactivated);
    void AdoptSubtree(SceneObject& object, std::vector<Ref<Component>>& toCreate);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);
    template <class Hook>
    void ForEachLive(Hook hook);

    RoutineScheduler& scheduler_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Every component of the scene; destroyed ones leave a hole until the end of the frame.
    std::vector<Component*> components_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    int iterating_ = 0;
    uint64_t switchCount_ = 0;
    int holes_ = 0;
};

}  // namespace platform
