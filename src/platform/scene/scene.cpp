/*
 * Owns the top-level objects and carries components from creation through start to destruction,
 * with a flat component list driving the per-frame hooks. Adopt puts a tree in place, RunCreated
 * queues its components, and RunPendingStarts marks them started, after which the frame passes can
 * reach them. Hooks may add or destroy objects midway, so the pending queues hold Refs and a
 * destroyed component leaves a null slot in the list. FlushDestroyed later frees the dead objects
 * and closes those slots.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <exception>

#include "platform/frame/routine_scheduler.h"
#include "platform/log/log.h"

namespace platform {
namespace {

// No failure in a hook ends the game: it is logged and the frame goes on.
template <class Call>
void Guarded(const Component& component, const char* hook, Call call) {
    try {
        call();
    } catch (const std::exception& e) {
        // The component is still readable here even if its hook destroyed it, because destroyed
        // components stay in memory until the dead lists are cleared.
        log::Error("{} of a component on '{}' failed: {}", hook, component.sceneObject().name(), e.what());
    }
}

void CollectPreorder(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (int i = 0; i < object.childCount(); ++i) {
        CollectPreorder(*object.child(i), out);
    }
}

}  // namespace

Scene::Scene(RoutineScheduler& scheduler) : scheduler_(scheduler) {}

Scene::~Scene() {
    Clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    return Adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

void Scene::AdoptSubtree(SceneObject& object, std::vector<Ref<Component>>& toCreate) {
    object.scene_ = this;
    // Parents are handled before their children, so the parent's flag read here is already up to
    // date.
    object.activeInHierarchy_ =
        object.activeSelf_ && (object.parent_ == nullptr || object.parent_->activeInHierarchy_);
    for (const auto& c : object.components_) {
        Register(*c);
        if (object.activeInHierarchy_) {
            toCreate.emplace_back(c.get());
        }
    }
    for (const auto& child : object.children_) {
        child->parent_ = &object;
        AdoptSubtree(*child, toCreate);
    }
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
    SceneObject& root = *tree;
    Ref<SceneObject> rootRef(&root);
    root.parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(tree));
    } else {
        roots_.push_back(std::move(tree));
    }
    // The whole tree is in place before the first creation hook runs.
    std::vector<Ref<Component>> toCreate;
    AdoptSubtree(root, toCreate);
    for (const Ref<Component>& c : toCreate) {
        // An earlier hook may have destroyed this component or switched its object off. One that
        // is merely inactive is skipped and gets its creation hook from ApplyActivation when the
        // object is switched on.
        if (Component* component = c.get(); component != nullptr && component->owner_->activeInHierarchy_) {
            RunCreated(*component);
        }
    }
    return rootRef.get();
}

void Scene::Register(Component& component) {
    // The stored index lets Unregister find the slot without a search; -1 marks a component that
    // is not in the list, which makes a second Unregister do nothing.
    component.sceneIndex_ = static_cast<int>(components_.size());
    components_.push_back(&component);
}

void Scene::Unregister(Component& component) {
    if (component.sceneIndex_ >= 0) {
        // The slot is blanked rather than erased, since erasing would shift later components under
        // a running pass and make it skip one.
        components_[static_cast<size_t>(component.sceneIndex_)] = nullptr;
        component.sceneIndex_ = -1;
        ++holes_;
    }
}

void Scene::RunCreated(Component& component) {
    if (component.created_ || component.destroying_) {
        return;
    }
    // Set before the hook, so that an OnCreated which switches its own object off and on again
    // does not run a second time.
    component.created_ = true;
    Ref<Component> ref(&component);
    Guarded(component, "OnCreated", [&] { component.OnCreated(); });
    if (ref) {
        pendingStarts_.push_back(ref);
    }
}

void Scene::ApplyActivation(const std::vector<SceneObject*>& activated,
                            const std::vector<SceneObject*>& deactivated) {
    if (!activated.empty() || !deactivated.empty()) {
        NoteSwitch();
    }
    for (SceneObject* object : deactivated) {
        for (const auto& c : object->components_) {
            // Switching an object off ends its components' routines; switching it back on does not
            // restart them here.
            scheduler_.StopAllOf(*c);
        }
    }
    // Creation hooks may destroy objects of the list; keep references that notice.
    std::vector<Ref<Component>> toCreate;
    for (SceneObject* object : activated) {
        for (const auto& c : object->components_) {
            if (!c->created_) {
                toCreate.emplace_back(c.get());
            }
        }
    }
    for (const Ref<Component>& c : toCreate) {
        if (Component* component = c.get(); component != nullptr && component->owner_->activeInHierarchy_) {
            RunCreated(*component);
        }
    }
}

SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // The first root with a matching name decides the result. With two roots named "A", "A/B" is
    // searched only under the first, even if just the second has a "B".
    for (const auto& root : roots_) {
        if (root->name() == first) {
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void Scene::Destroy(Object* object) {
    if (object != nullptr) {
        // Queued as a Ref, so an object that is queued twice or destroyed earlier reads as null at
        // the flush, and DestroyImmediate ignores null.
        pendingDestroy_.emplace_back(object);
    }
}

void Scene::DestroyImmediate(Object* object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        DestroyObjectNow(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*component);
    }
}

void Scene::DestroyObjectNow(SceneObject& object) {
    // Stops a hook in the subtree from destroying the same object again while it is already going.
    if (object.destroying_) {
        return;
    }
    std::vector<SceneObject*> subtree;
    CollectPreorder(object, subtree);
    std::vector<Ref<Component>> dying;
    for (SceneObject* o : subtree) {
        // The whole subtree is marked and its routines are stopped before the first OnDestroyed
        // runs, so Attach already refuses new components on these objects.
        o->destroying_ = true;
        for (const auto& c : o->components_) {
            scheduler_.StopAllOf(*c);
            dying.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& ref : dying) {
        if (Component* c = ref.get(); c != nullptr && !c->destroying_) {
            c->destroying_ = true;
            // OnDestroyed is paired with OnCreated: a component whose object was never active gets
            // neither.
            if (c->created_) {
                Guarded(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
            }
            Unregister(*c);
        }
    }
    // Refs expire only after all the hooks, so an OnDestroyed can still reach other objects of the
    // dying subtree through them.
    for (SceneObject* o : subtree) {
        for (const auto& c : o->components_) {
            c->Expire();
        }
        o->Expire();
    }
    deadObjects_.push_back(object.DetachFromParent());
}

void Scene::DestroyComponentNow(Component& component) {
    if (component.destroying_) {
        return;
    }
    component.destroying_ = true;
    scheduler_.StopAllOf(component);
    if (component.created_) {
        Guarded(component, "OnDestroyed", [&] { component.OnDestroyed(); });
    }
    Unregister(component);
    component.Expire();
    auto& list = component.owner_->components_;
    // The search comes after the hook, which may have added or removed components and so moved the
    // entries.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    deadComponents_.push_back(std::move(*it));
    list.erase(it);
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

template <class Hook>
void Scene::ForEachLive(Hook hook) {
    // While this count is above zero, FlushDestroyed leaves the component list uncompacted, so
    // indices stay valid. It is a counter rather than a flag so that passes can nest.
    ++iterating_;
    // Components added during the pass are visited too; they are skipped until started.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) {
            hook(*c);
        }
    }
    --iterating_;
}

void Scene::RunPendingStarts() {
    // Components made by an OnStarted are started in the same pass.
    std::vector<Ref<Component>> waiting;
    // Walked by index with the size read each turn, because OnStarted can append to this vector
    // and reallocate it.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (c == nullptr || c->started_ || c->destroying_) {
            continue;
        }
        // Components that are off or on an inactive object stay queued and are tried again in the
        // next pass.
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(pendingStarts_[i]);
            continue;
        }
        c->started_ = true;
        Guarded(*c, "OnStarted", [&] { c->OnStarted(); });
    }
    pendingStarts_ = std::move(waiting);
}

void Scene::RunFrame() {
    ForEachLive([](Component& c) { Guarded(c, "OnFrame", [&] { c.OnFrame(); }); });
}

void Scene::RunLateFrame() {
    ForEachLive([](Component& c) { Guarded(c, "OnLateFrame", [&] { c.OnLateFrame(); }); });
}

void Scene::BroadcastPause(bool paused) {
    ForEachLive([&](Component& c) { Guarded(c, "OnPauseChanged", [&] { c.OnPauseChanged(paused); }); });
}

void Scene::BroadcastQuit() {
    ++iterating_;
    for (size_t i = 0; i < components_.size(); ++i) {
        // Unlike the frame passes, this also reaches components that are inactive or not yet
        // started, as long as OnCreated has run.
        if (Component* c = components_[i]; c != nullptr && c->created_) {
            Guarded(*c, "OnAppQuit", [&] { c->OnAppQuit(); });
        }
    }
    --iterating_;
}

void Scene::FlushDestroyed() {
    // Destruction may queue more destruction; keep going until the queue is empty.
    while (!pendingDestroy_.empty()) {
        // The queue is moved out first because OnDestroyed hooks may call Destroy, which would
        // otherwise grow the vector being walked.
        std::vector<Ref<Object>> batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const Ref<Object>& ref : batch) {
            DestroyImmediate(ref.get());
        }
    }
    deadComponents_.clear();
    deadObjects_.clear();
    // Closes the holes and renumbers what is left: [A, null, C] becomes [A, C] and C's index goes
    // from 2 to 1. Without the renumbering, Unregister would blank the wrong slot.
    if (iterating_ == 0 && holes_ > 0) {
        holes_ = 0;
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) {
            components_[i]->sceneIndex_ = static_cast<int>(i);
        }
    }
}

void Scene::Clear() {
    // The list is read afresh each turn, so roots created by an OnDestroyed hook are destroyed as
    // well. The queues are cleared only afterwards, because those hooks may still add to them.
    while (!roots_.empty()) {
        DestroyObjectNow(*roots_.back());
    }
    pendingDestroy_.clear();
    pendingStarts_.clear();
    components_.clear();
    holes_ = 0;
    deadComponents_.clear();
    deadObjects_.clear();
}

}  // namespace platform
