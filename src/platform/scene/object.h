#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Base of scene objects and components: an instance id and a lifetime that weak references watch.
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    int32_t GetInstanceID() const { return instanceId_; }

  protected:
    Object();
    // Makes every Ref to this object read as none from now on (the object is being destroyed).
    void Expire() { lifetime_.reset(); }

  private:
    template <class T>
    friend class Ref;
    friend class Scene;

    int32_t instanceId_;
    // Expires when the object is deleted; every Ref to it then reads as none.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

// A non-owning reference that reads as none once its object has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, like a pointer
        if (object != nullptr && static_cast<const Object*>(object)->lifetime_) {
            ptr_ = object;
            lifetime_ = static_cast<const Object*>(object)->lifetime_;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return lifetime_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> lifetime_;
};

}  // namespace platform
