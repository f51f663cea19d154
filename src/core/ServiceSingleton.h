#pragma once

#include <functional>

#include "platform/frame/run_local.h"
#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_name.h"

namespace longshot {

// Base of every one-instance service: a component reached from anywhere through T::instance().
// Each service type has its own registry slot and its own permission to create itself on demand,
// both the run's: each new run starts with an empty slot that may create. The first copy to
// register stays; a later copy destroys its own scene object at once.
template <class T>
class ServiceSingleton : public platform::Component {
  public:
    // The registered service; else one found in the scene; else a new object named after the type.
    static T* instance() {
        T* service = platform::Runtime::Exists() ? Resolve(Slot::Get()) : nullptr;
        if (service == nullptr) {
            platform::log::Error("ServiceSingleton Instance Init ERROR - {}", platform::TypeName<T>());
        }
        return service;
    }

    static bool IsInstance() { return platform::Runtime::Exists() && Slot::Get().instance; }

    // The start-up operation: does the service's start-up work and calls `complete` once when ready.
    virtual void Load(std::function<void()> complete) { complete(); }

    int32_t InstanceID = 0;

  protected:
    void OnCreated() override { Init(); }

    virtual void Init() {
        Slot& slot = Slot::Get();
        if (!slot.instance) {
            InstanceID = GetInstanceID();
            slot.instance = static_cast<T*>(this);
        } else if (slot.instance.get() != this) {
            platform::DestroyImmediate(&sceneObject());
        }
    }

    void OnDestroyed() override {
        Slot& slot = Slot::Get();
        if (slot.instance.get() == this) {
            slot.instance = nullptr;
        }
    }

    void OnAppQuit() override {
        Slot& slot = Slot::Get();
        slot.canCreate = false;
        slot.instance = nullptr;
    }

  private:
    friend T;

    // The registered service of the running game and whether it may still create one.
    struct Slot : platform::RunLocal<Slot> {
        platform::Ref<T> instance;
        bool canCreate = true;
    };

    static T* Resolve(Slot& slot) {
        if (T* registered = slot.instance.get()) {
            return registered;
        }
        slot.instance = platform::FindObjectOfType<T>();
        if (T* found = slot.instance.get()) {
            static_cast<ServiceSingleton&>(*found).Init();
            return slot.instance.get();
        }
        if (slot.canCreate) {
            platform::SceneObject* object = platform::CreateObject(platform::TypeName<T>());
            object->AddComponent<T>();
            slot.instance = object->GetComponent<T>();
        }
        return slot.instance.get();
    }
};

}  // namespace longshot
