#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;

// A node of the scene tree: a name, a tag, an active flag, a transform, components and children.
// An object owns its components and children. It is active in the hierarchy when it and all its
// parents are active. An object built outside a scene gets no hooks until the scene adopts it.
class SceneObject : public Object {
  public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    SceneObject* parent() const { return parent_; }
    // Moves this object under `parent` (none: the scene's top level) at the end of its children.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    // Adds a tree as the last child; in a scene it is adopted and its creation hooks run.
    SceneObject* AddChild(std::unique_ptr<SceneObject> child);
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const { return children_[static_cast<size_t>(index)].get(); }
    // Finds a descendant by a slash-separated path of names ("Canvas/Lobby/Start").
    SceneObject* Find(std::string_view path) const;
    // The slash-separated path of names from `root` (exclusive) down to this object.
    std::string PathFrom(const SceneObject* root) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        Ref<Component> added = Attach(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T*>(added.get());
    }
    // Attaches a component; returns it, or none when its creation hook destroyed it.
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroying_) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroying_) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // This object's component of type T, else the nearest parent's.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // This object's or a descendant's component of type T, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& c : children_) {
            if (T* found = c->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;

    void RefreshActiveInHierarchy(std::vector<SceneObject*>& activated,
                                  std::vector<SceneObject*>& deactivated);
    std::unique_ptr<SceneObject> DetachFromParent();

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Transform transform_{*this};
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace platform
