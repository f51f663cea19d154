/*
 * Requests are only noted here, in fields the navigation world can reach as a friend: a new
 * destination or search raises searchPending_, a changed speed, acceleration or size raises
 * parametersChanged_.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/log/log.h"
#include "platform/nav/nav_world.h"
#include "platform/scene/scene_object.h"

namespace platform {

bool NavMeshAgent::SetDestination(const Vec3& target) {
    destination_ = target;
    hasDestination_ = true;
    searchPending_ = true;
    reached_ = false;
    remaining_ = std::numeric_limits<float>::infinity();
    // With no world, before OnCreated or after OnDestroyed, the target is accepted unchecked.
    if (world_ != nullptr && !world_->HasPlaceNear(target, *this)) {
        log::Warning("'{}' has nowhere to walk near ({:.1f}, {:.1f}, {:.1f})", sceneObject().name(), target.x,
                     target.y, target.z);
        // The refused target stays in destination_ and remaining_ stays infinite, so the flags
        // alone tell that the walk is over.
        hasDestination_ = false;
        searchPending_ = false;
        reached_ = true;
        return false;
    }
    return true;
}

void NavMeshAgent::SearchPath() {
    // After a refused destination this does nothing, and reached_ stays true.
    if (hasDestination_) {
        searchPending_ = true;
        reached_ = false;
    }
}

bool NavMeshAgent::pathPending() const {
    return searchPending_ || (world_ != nullptr && world_->PathPending(*this));
}

void NavMeshAgent::SetSpeed(float speed) {
    speed_ = speed;
    parametersChanged_ = true;
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    acceleration_ = acceleration;
    parametersChanged_ = true;
}

void NavMeshAgent::SetRadius(float radius) {
    radius_ = radius;
    parametersChanged_ = true;
}

void NavMeshAgent::SetHeight(float height) {
    height_ = height;
    parametersChanged_ = true;
}

void NavMeshAgent::OnCreated() {
    world_ = &NavWorld::Get();
    world_->AddAgent(*this);
}

void NavMeshAgent::OnDestroyed() {
    if (world_ != nullptr) {
        world_->RemoveAgent(*this);
        // From here on SetDestination and pathPending skip the world.
        world_ = nullptr;
    }
}

}  // namespace platform
