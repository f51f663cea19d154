#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/frame/routine.h"
#include "platform/scene/object.h"

namespace platform {

class SceneObject;
class Scene;
class Transform;

// Behaviour attached to a scene object. The runtime drives it through the hooks below:
// OnCreated once, when the component exists on an object that is active in the hierarchy;
// OnStarted once, before its first OnFrame; OnFrame and OnLateFrame every frame while it is
// enabled and its object active; OnPauseChanged, OnAppQuit; OnDestroyed when it goes away.
class Component : public Object {
  public:
    ~Component() override = default;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts a routine owned by this component. It runs at once up to its first wait. It ends
    // silently when this component's object is deactivated or destroyed, or when stopped.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Named operations: animation events and delayed calls reach a component through these.
    void RegisterOperation(std::string name, std::function<void()> operation);
    // Calls the operation registered under `name`; false when there is none.
    bool CallOperation(std::string_view name);
    // Calls this component's own operation `name` after `seconds` of game time.
    RoutineHandle CallOperationAfter(std::string name, float seconds);

  protected:
    Component() = default;

    virtual void OnCreated() {}
    virtual void OnStarted() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPauseChanged(bool /*paused*/) {}
    virtual void OnAppQuit() {}
    virtual void OnDestroyed() {}

  private:
    friend class SceneObject;
    friend class Scene;
    friend class RoutineScheduler;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroying_ = false;
    int sceneIndex_ = -1;
    int routineCount_ = 0;
    std::unordered_map<std::string, std::function<void()>> operations_;
};

}  // namespace platform
