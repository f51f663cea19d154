#pragma once

#include <functional>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_name.h"

namespace longshot {

// Base of every one-instance service: a component reached from anywhere through T::instance().
// Each service type has its own registry slot and its own permission to create itself on demand.
// The first copy to register stays; a later copy destroys its own scene object at once.
template <class T>
class ServiceSingleton : public platform::Component {
  public:
    // The registered service; else one found in the scene; else a new object named after the type.
    static T* instance() {
        SyncWithRun();
        if (T* registered = m_Instance.get()) {
            return registered;
        }
        if (platform::Runtime::Exists()) {
            m_Instance = platform::FindObjectOfType<T>();
            if (T* found = m_Instance.get()) {
                static_cast<ServiceSingleton&>(*found).Init();
                return m_Instance.get();
            }
            if (canCreate) {
                platform::SceneObject* object = platform::CreateObject(platform::TypeName<T>());
                object->AddComponent<T>();
                m_Instance = object->GetComponent<T>();
            }
        }
        if (!m_Instance) {
            platform::log::Error("ServiceSingleton Instance Init ERROR - {}", platform::TypeName<T>());
        }
        return m_Instance.get();
    }

    static bool IsInstance() {
        SyncWithRun();
        return static_cast<bool>(m_Instance);
    }

    // The start-up operation: does the service's start-up work and calls `complete` once when ready.
    virtual void Load(std::function<void()> complete) { complete(); }

    int32_t InstanceID = 0;

  protected:
    void OnCreated() override { Init(); }

    virtual void Init() {
        SyncWithRun();
        if (!m_Instance) {
            InstanceID = GetInstanceID();
            m_Instance = static_cast<T*>(this);
        } else if (m_Instance.get() != this) {
            platform::DestroyImmediate(&sceneObject());
        }
    }

    void OnDestroyed() override {
        if (m_Instance.get() == this) {
            m_Instance = nullptr;
        }
    }

    void OnAppQuit() override {
        canCreate = false;
        m_Instance = nullptr;
    }

  private:
    friend T;

    // The slot belongs to one run of the game. Tests run the game several times in one process;
    // each new runtime starts with an empty slot that may create.
    static void SyncWithRun() {
        if (platform::Runtime::Exists() && run != platform::Runtime::Get().runId()) {
            run = platform::Runtime::Get().runId();
            m_Instance = nullptr;
            canCreate = true;
        }
    }

    static inline platform::Ref<T> m_Instance;
    static inline bool canCreate = true;
    static inline uint64_t run = 0;
};

}  // namespace longshot
