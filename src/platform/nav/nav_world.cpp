#include "platform/nav/nav_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_impl.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/world_pose.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// An agent this near its path's end has arrived (when its stopping distance is smaller).
constexpr float kArrivalDistance = 0.05f;
// A destination is taken to the mesh from this far away, sideways.
constexpr float kDestinationReach = 5.0f;
// Below this speed an agent keeps its heading.
constexpr float kTurningSpeed = 0.05f;
// An agent this near its path's end (in radii) that stands still this long, because others stand
// where it would go, has arrived as well.
constexpr float kCrowdedArrivalRadii = 2.5f;
constexpr float kCrowdedArrivalSeconds = 0.5f;

struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

Vec3 ToVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

Vec3 ReachFor(const NavMeshAgent& agent) {
    return {kDestinationReach, std::max(agent.height(), 1.0f), kDestinationReach};
}

dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(agent.radius(), 0.01f, NavWorld::kMaxAgentRadius);
    p.height = std::max(agent.height(), 0.01f);
    p.maxAcceleration = std::max(agent.acceleration(), 0.0f);
    p.maxSpeed = std::max(agent.speed(), 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    // No separation: it holds agents off the destinations of others standing nearby.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    return p;
}

// Along the agent's next corners to the end of its path; infinite when the end is further on.
float RemainingDistance(const dtCrowdAgent& a) {
    if (a.ncorners == 0) {
        return glm::length(ToVec3(a.targetPos) - ToVec3(a.npos));
    }
    float distance = glm::length(ToVec3(a.cornerVerts) - ToVec3(a.npos));
    for (int i = 1; i < a.ncorners; ++i) {
        distance += glm::length(ToVec3(&a.cornerVerts[i * 3]) - ToVec3(&a.cornerVerts[(i - 1) * 3]));
    }
    return (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) != 0
               ? distance
               : std::numeric_limits<float>::infinity();
}

Quat TurnTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float cosine = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float degrees = glm::degrees(2 * std::acos(cosine));
    return degrees <= maxDegrees ? to : glm::normalize(glm::slerp(from, to, maxDegrees / degrees));
}

}  // namespace

struct NavWorld::Impl {
    // The crowd on the newest surface's mesh, made anew when that mesh changes; false without one.
    bool EnsureCrowd();
    void DropCrowd();
    // Puts the agent into the crowd and hands it its holds and searches.
    void Prepare(NavMeshAgent& agent);
    // Moves the agent's object to where the crowd took it and notes its arrival.
    void Follow(NavMeshAgent& agent, float seconds);
    void Search(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);

    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshAgent*> agents;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    const NavMesh* crowdMesh = nullptr;
    bool reportedFull = false;
};

bool NavWorld::Impl::EnsureCrowd() {
    NavMeshSurface* surface = surfaces.empty() ? nullptr : surfaces.back();
    if (surface != nullptr && !surface->built()) {
        surface->Build();
    }
    const NavMesh* mesh = surface != nullptr ? surface->mesh() : nullptr;
    if (mesh != crowdMesh) {
        DropCrowd();
    }
    if (mesh == nullptr) {
        return false;
    }
    if (!crowd) {
        crowd.reset(dtAllocCrowd());
        crowd->init(kMaxAgents, kMaxAgentRadius, mesh->impl().mesh);
        crowdMesh = mesh;
    }
    return true;
}

void NavWorld::Impl::DropCrowd() {
    crowd.reset();
    crowdMesh = nullptr;
    for (NavMeshAgent* a : agents) {
        a->crowdIndex_ = -1;
        a->onMesh_ = false;
        a->velocity_ = Vec3(0);
    }
}

void NavWorld::Impl::Leave(NavMeshAgent& agent) {
    if (crowd && agent.crowdIndex_ >= 0) {
        crowd->removeAgent(agent.crowdIndex_);
    }
    agent.crowdIndex_ = -1;
    agent.onMesh_ = false;
    agent.velocity_ = Vec3(0);
}

void NavWorld::Impl::Search(NavMeshAgent& agent) {
    agent.searchPending_ = false;
    dtPolyRef ref = 0;
    float nearest[3];
    const Vec3 reach = ReachFor(agent);
    const NavMesh::Impl& mesh = crowdMesh->impl();
    if (dtStatusSucceed(
            mesh.query->findNearestPoly(&agent.destination_.x, &reach.x, &mesh.filter, &ref, nearest)) &&
        ref != 0) {
        crowd->requestMoveTarget(agent.crowdIndex_, ref, nearest);
        return;
    }
    log::Warning("'{}' has nowhere to walk near ({:.1f}, {:.1f}, {:.1f})", agent.sceneObject().name(),
                 agent.destination_.x, agent.destination_.y, agent.destination_.z);
    agent.hasDestination_ = false;
    agent.reached_ = true;
    crowd->resetMoveTarget(agent.crowdIndex_);
}

void NavWorld::Impl::Prepare(NavMeshAgent& agent) {
    if (!agent.isActiveAndEnabled()) {
        Leave(agent);
        return;
    }
    Transform& transform = agent.transform();
    if (agent.crowdIndex_ >= 0 && transform.localPosition() != agent.writtenPosition_) {
        Leave(agent);  // the game moved the object: the agent goes where it now is
    }
    if (agent.crowdIndex_ < 0) {
        const Vec3 at = WorldPose::Of(transform).position;
        const dtCrowdAgentParams params = ParamsOf(agent);
        agent.crowdIndex_ = crowd->addAgent(&at.x, &params);
        if (agent.crowdIndex_ < 0) {
            if (!reportedFull) {
                log::Error("More than {} walking agents: '{}' stands still", kMaxAgents,
                           agent.sceneObject().name());
                reportedFull = true;
            }
            return;
        }
        agent.parametersChanged_ = false;
        agent.heldInCrowd_ = false;
        agent.writtenPosition_ = transform.localPosition();
        agent.onMesh_ = crowd->getAgent(agent.crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
        if (!agent.onMesh_ && !agent.reportedOffMesh_) {
            log::Warning("'{}' stands off the navigation mesh at ({:.1f}, {:.1f}, {:.1f})",
                         agent.sceneObject().name(), at.x, at.y, at.z);
            agent.reportedOffMesh_ = true;
        }
        agent.searchPending_ |= agent.hasDestination_ && !agent.reached_;
    }
    if (agent.parametersChanged_) {
        const dtCrowdAgentParams params = ParamsOf(agent);
        crowd->updateAgentParameters(agent.crowdIndex_, &params);
        agent.parametersChanged_ = false;
    }
    if (agent.stopped_) {
        if (!agent.heldInCrowd_) {
            // It stops at once rather than slowing down.
            const float still[3] = {0, 0, 0};
            crowd->requestMoveVelocity(agent.crowdIndex_, still);
            dtCrowdAgent& a = *crowd->getEditableAgent(agent.crowdIndex_);
            dtVset(a.vel, 0, 0, 0);
            dtVset(a.nvel, 0, 0, 0);
            dtVset(a.dvel, 0, 0, 0);
            agent.heldInCrowd_ = true;
        }
        return;  // searches wait until it may move again
    }
    if (agent.heldInCrowd_) {
        agent.heldInCrowd_ = false;
        agent.searchPending_ |= agent.hasDestination_ && !agent.reached_;
        if (!agent.searchPending_) {
            crowd->resetMoveTarget(agent.crowdIndex_);
        }
    }
    if (agent.searchPending_) {
        Search(agent);
    }
}

void NavWorld::Impl::Follow(NavMeshAgent& agent, float seconds) {
    if (agent.crowdIndex_ < 0 || !agent.isActiveAndEnabled()) {
        return;
    }
    const dtCrowdAgent& a = *crowd->getAgent(agent.crowdIndex_);
    agent.onMesh_ = a.state != DT_CROWDAGENT_STATE_INVALID;
    if (!agent.onMesh_) {
        return;
    }
    agent.velocity_ = ToVec3(a.vel);
    Transform& transform = agent.transform();
    const WorldPose pose = WorldPose::Of(transform);
    Quat rotation = pose.rotation;
    const Vec3 heading(agent.velocity_.x, 0, agent.velocity_.z);
    if (glm::length(heading) > kTurningSpeed) {
        rotation = TurnTowards(rotation, LookRotation(heading), agent.angularSpeed() * seconds);
    }
    SetWorldPose(transform, ToVec3(a.npos), rotation);
    agent.writtenPosition_ = transform.localPosition();

    if (agent.heldInCrowd_ || agent.searchPending_) {
        return;
    }
    if (a.targetState == DT_CROWDAGENT_TARGET_VALID) {
        agent.remaining_ = RemainingDistance(a);
        const bool stalled = agent.remaining_ <= kCrowdedArrivalRadii * a.params.radius &&
                             glm::length(agent.velocity_) < 0.1f * a.params.maxSpeed;
        agent.stalledFor_ = stalled ? agent.stalledFor_ + seconds : 0;
        if (!agent.reached_ && (agent.remaining_ <= std::max(agent.stoppingDistance(), kArrivalDistance) ||
                                agent.stalledFor_ >= kCrowdedArrivalSeconds)) {
            agent.reached_ = true;
            crowd->resetMoveTarget(agent.crowdIndex_);
        }
    } else if (a.targetState == DT_CROWDAGENT_TARGET_FAILED && !agent.reached_) {
        log::Warning("'{}' found no path to ({:.1f}, {:.1f}, {:.1f})", agent.sceneObject().name(),
                     agent.destination_.x, agent.destination_.y, agent.destination_.z);
        agent.reached_ = true;
        crowd->resetMoveTarget(agent.crowdIndex_);
    }
}

NavWorld::NavWorld(Runtime& runtime) : impl_(std::make_unique<Impl>()) {
    runtime.AddSystem(FramePhase::Navigation, [this](float seconds) { Update(seconds); });
}

NavWorld::~NavWorld() = default;

const NavMesh* NavWorld::mesh() {
    return impl_->EnsureCrowd() ? impl_->crowdMesh : nullptr;
}

void NavWorld::Update(float seconds) {
    Impl& w = *impl_;
    if (!w.EnsureCrowd()) {
        return;
    }
    for (NavMeshAgent* agent : w.agents) {
        w.Prepare(*agent);
    }
    if (seconds > 0) {
        library_.Time([&] { w.crowd->update(seconds, nullptr); });
    }
    for (NavMeshAgent* agent : w.agents) {
        w.Follow(*agent, seconds);
    }
}

DebugGeometry NavWorld::DebugMesh() {
    const NavMesh* m = mesh();
    return m != nullptr ? m->DebugTriangles() : DebugGeometry{};
}

void NavWorld::AddSurface(NavMeshSurface& surface) {
    if (!impl_->surfaces.empty()) {
        log::Warning("A second navigation surface '{}' while '{}' is loaded: agents walk on the newer one",
                     surface.sceneObject().name(), impl_->surfaces.back()->sceneObject().name());
    }
    impl_->surfaces.push_back(&surface);
}

void NavWorld::RemoveSurface(NavMeshSurface& surface) {
    if (surface.mesh() != nullptr && surface.mesh() == impl_->crowdMesh) {
        impl_->DropCrowd();
    }
    std::erase(impl_->surfaces, &surface);
}

void NavWorld::SurfaceRebuilt(NavMeshSurface& surface) {
    if (!impl_->surfaces.empty() && impl_->surfaces.back() == &surface) {
        impl_->DropCrowd();
    }
}

void NavWorld::AddAgent(NavMeshAgent& agent) {
    impl_->agents.push_back(&agent);
}

void NavWorld::RemoveAgent(NavMeshAgent& agent) {
    impl_->Leave(agent);
    std::erase(impl_->agents, &agent);
}

bool NavWorld::HasPlaceNear(const Vec3& target, const NavMeshAgent& agent) {
    const NavMesh* m = mesh();
    Vec3 onMesh;
    return m != nullptr && m->SamplePosition(target, ReachFor(agent), onMesh);
}

bool NavWorld::PathPending(const NavMeshAgent& agent) const {
    if (!impl_->crowd || agent.crowdIndex_ < 0) {
        return false;
    }
    const unsigned char state = impl_->crowd->getAgent(agent.crowdIndex_)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace platform
