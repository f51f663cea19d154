/*
 * Gives a component its link to its object and scene, its routines and its table of named
 * operations. Routines are handed to the scene's scheduler, and a delayed operation is simply a
 * routine that waits and then looks the name up. Apart from SetEnabled, whatever reaches for the
 * owner expects it to be set.
 */
#include "platform/scene/component.h"

#include "platform/frame/routine_scheduler.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace platform {

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        if (owner_ != nullptr && owner_->scene() != nullptr) {
            owner_->scene()->NoteSwitch();
        }
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The enabled switch is not checked, so a disabled component on an active object can still
    // start routines.
    if (owner_->scene() == nullptr || !owner_->activeInHierarchy() || destroying_) {
        log::Error("A routine cannot start on '{}': its object is not active in the scene", owner_->name());
        return {};
    }
    return owner_->scene()->scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle && owner_->scene() != nullptr) {
        owner_->scene()->scheduler().Stop(handle.id());
    }
}

void Component::StopAllRoutines() {
    if (owner_->scene() != nullptr) {
        owner_->scene()->scheduler().StopAllOf(*this);
    }
}

void Component::RegisterOperation(std::string name, std::function<void()> operation) {
    // Registering a name again replaces its earlier operation.
    operations_[std::move(name)] = std::move(operation);
}

bool Component::CallOperation(std::string_view name) {
    auto it = operations_.find(std::string(name));
    if (it == operations_.end()) {
        return false;
    }
    // Copy first: the operation may register operations and so rehash the table.
    const std::function<void()> operation = it->second;
    operation();
    return true;
}

namespace {
// The name is taken by value so that it lives in the coroutine across the wait. The lookup comes
// afterwards, so an operation registered meanwhile is found.
Routine CallAfter(Component& component, std::string name, float seconds) {
    co_await WaitSeconds(seconds);
    if (!component.CallOperation(name)) {
        log::Error("No operation '{}' on '{}' to call", name, component.sceneObject().name());
    }
}
}  // namespace

RoutineHandle Component::CallOperationAfter(std::string name, float seconds) {
    return StartRoutine(CallAfter(*this, std::move(name), seconds));
}

}  // namespace platform
