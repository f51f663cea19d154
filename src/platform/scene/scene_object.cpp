/*
 * Maintains the tree of scene objects: who owns whom, which nodes are active in the hierarchy, and
 * how names form paths. A change of flag or parent first updates the cached activity of the
 * affected subtree, then hands the nodes that flipped to the scene, which stops routines and runs
 * creation hooks. Objects outside a scene go through the same tree changes without hooks.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace platform {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Children go first so that no child outlives the parent it points to.
SceneObject::~SceneObject() {
    children_.clear();
    components_.clear();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) {
        return;
    }
    activeSelf_ = active;
    std::vector<SceneObject*> activated;
    std::vector<SceneObject*> deactivated;
    // The flags of the whole subtree are settled before ApplyActivation runs any hook, so hooks
    // see a consistent hierarchy.
    RefreshActiveInHierarchy(activated, deactivated);
    if (scene_ != nullptr) {
        scene_->ApplyActivation(activated, deactivated);
    }
}

void SceneObject::RefreshActiveInHierarchy(std::vector<SceneObject*>& activated,
                                           std::vector<SceneObject*>& deactivated) {
    const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // If this node's result is unchanged, nothing its descendants depend on has changed, so the
    // walk stops. Switching on a child of an inactive parent therefore leaves both lists empty.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    (now ? activated : deactivated).push_back(this);
    for (const auto& child : children_) {
        child->RefreshActiveInHierarchy(activated, deactivated);
    }
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    // Hands ownership to the caller, who must store the result or the object is deleted. Null
    // means that neither a parent nor the scene's root list owns it.
    if (parent_ == nullptr) {
        return scene_ != nullptr ? scene_->TakeRoot(*this) : nullptr;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    // SetParent relies on this reset: when moving to the top level it does not touch parent_
    // itself.
    parent_ = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) {
        return;
    }
    // The walk starts at the new parent itself, so this also rejects putting an object under
    // itself. A cycle would cut the branch off from the scene, with its objects owning each other.
    for (const SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            log::Error("Cannot put '{}' under its own descendant '{}'", name_, parent->name_);
            return;
        }
    }
    if (parent != nullptr && parent->scene_ != scene_) {
        log::Error("Cannot put '{}' under '{}': they are not in the same scene", name_, parent->name_);
        return;
    }
    // Read before detaching, while the old parent still determines the world pose.
    const Vec3 worldPosition = transform_.position();
    const Quat worldRotation = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    std::unique_ptr<SceneObject> self = DetachFromParent();
    if (!self) {
        log::Error("Cannot re-parent '{}': it is owned by no scene or parent", name_);
        return;
    }
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }

    if (keepWorldPose) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        const Vec3 parentScale = parent != nullptr ? parent->transform_.lossyScale() : Vec3(1);
        // Divides out the new parent's scale: a world scale of 6 under a parent scale of 2 gives a
        // local scale of 3.
        transform_.SetLocalScale(worldScale / parentScale);
    }
    // Moving between an active and an inactive parent can flip the whole subtree, just as
    // SetActive does.
    std::vector<SceneObject*> activated;
    std::vector<SceneObject*> deactivated;
    RefreshActiveInHierarchy(activated, deactivated);
    if (scene_ != nullptr) {
        scene_->ApplyActivation(activated, deactivated);
    }
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    if (scene_ != nullptr) {
        return scene_->Adopt(std::move(child), this);
    }
    child->parent_ = this;
    // Only the child's own flag is set here; AdoptSubtree works out the flags of the whole tree
    // when a scene takes it in.
    child->activeInHierarchy_ = child->activeSelf_ && activeInHierarchy_;
    children_.push_back(std::move(child));
    return children_.back().get();
}

// Takes one name per turn: "Canvas/Lobby" finds "Canvas", then looks for "Lobby" among its
// children. The first match at each level is final, with no return to a later sibling of the same
// name. An empty path gives this object itself.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : node->children_) {
            if (c->name_ == name) {
                next = c.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(node);
}

std::string SceneObject::PathFrom(const SceneObject* root) const {
    std::string path;
    // Builds the path from the leaf upwards. For root itself it is empty; if root is null or not
    // an ancestor, the path runs to the topmost object and includes its name.
    for (const SceneObject* o = this; o != nullptr && o != root; o = o->parent_) {
        path = path.empty() ? o->name_ : o->name_ + "/" + path;
    }
    return path;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.owner_ = this;
    if (destroying_) {
        log::Error("Cannot add a component to '{}': it has been destroyed", name_);
        // The rejected component is deleted on return, since the parameter still owns it.
        return nullptr;
    }
    components_.push_back(std::move(component));
    if (scene_ != nullptr) {
        // OnCreated may destroy the component, in which case this Ref reads none and the caller
        // gets null instead of a dead pointer.
        Ref<Component> ref(&added);
        scene_->Register(added);
        // On an inactive object the creation hook waits until ApplyActivation sees the object
        // switched on.
        if (activeInHierarchy_) {
            scene_->RunCreated(added);
        }
        return ref.get();
    }
    return &added;
}

}  // namespace platform
