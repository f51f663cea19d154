#include "app/game_app.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/template.h"

namespace longshot {

void RegisterComponentTypes() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Get();
    registry.Add<platform::Rigidbody>("Rigidbody");
    registry.Add<platform::BoxCollider>("BoxCollider");
    registry.Add<platform::SphereCollider>("SphereCollider");
    registry.Add<platform::CapsuleCollider>("CapsuleCollider");
    registry.Add<platform::HingeJoint>("HingeJoint");
    registry.Add<platform::ConeTwistJoint>("ConeTwistJoint");
    registry.Add<platform::NavMeshSurface>("NavMeshSurface");
    registry.Add<platform::NavMeshAgent>("NavMeshAgent");
}

}  // namespace longshot
