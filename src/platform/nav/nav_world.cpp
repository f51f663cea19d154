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
// An agent this near its path's end (in radii) that gets no nearer (by kCloserToEnd) in this long,
// because others stand where it would go, has arrived as well.
constexpr float kCrowdedArrivalRadii = 2.5f;
constexpr float kCrowdedArrivalSeconds = 0.5f;
constexpr float kCloserToEnd = 0.05f;
// An agent further on that gets no further than this in this long is blocked by others, and looks
// for a way round the ones that stand or are stuck (slower than kStuckSpeed) within kBlockingRange.
constexpr float kHeadwayDistance = 0.5f;
constexpr float kBlockedSeconds = 2.0f;
constexpr float kStuckSpeed = 0.2f;
constexpr float kBlockingRange = 10.0f;
// A blocked agent this near a destination others stand on has arrived.
constexpr float kTakenArrivalDistance = 2.0f;
// Walkers this near one that sets off round them wait for a while longer before they do the same.
constexpr float kMakingWayRange = 1.5f;
// Whether a waypoint round others has been reached.
constexpr float kWaypointReached = 0.3f;
// After this many tries in a row without a way round, the path ends where the agent stands.
constexpr int kWayRoundTries = 3;

struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

Vec3 ToVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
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
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE;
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

bool Walking(const dtCrowdAgent& a) {
    return a.state == DT_CROWDAGENT_STATE_WALKING && a.targetState != DT_CROWDAGENT_TARGET_NONE;
}

}  // namespace

// The crowd moves only agents in its walking state, but every agent in it stands in the way of the
// others: they steer round it and are pushed off it. An agent that does not walk is therefore put
// in the crowd's off-mesh-link state (this crowd has no links, so nothing else puts it there),
// where the crowd leaves it alone, and back when it walks again.
struct NavWorld::Impl {
    // The crowd on the newest surface's mesh, made anew when that mesh changes; false without one.
    bool EnsureCrowd();
    void DropCrowd();
    // Puts the agent into the crowd (or takes it out), hands it its searches and lets it walk or
    // stand.
    void Prepare(NavMeshAgent& agent);
    // Moves the agent's object to where the crowd took it and notes its arrival and its headway.
    void Follow(NavMeshAgent& agent, float seconds);
    bool Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    void Stand(NavMeshAgent& agent, dtCrowdAgent& a, bool stand);
    void Search(NavMeshAgent& agent);
    void Arrive(NavMeshAgent& agent);
    // Heads for the next place on its way round others, or on along its own path after the last.
    void WalkRound(NavMeshAgent& agent);
    // Looks for a way round others when the agent has made no headway for a while.
    void WatchHeadway(NavMeshAgent& agent, const dtCrowdAgent& a, float seconds);
    void GoRound(NavMeshAgent& agent, const dtCrowdAgent& a);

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

bool NavWorld::Impl::Join(NavMeshAgent& agent) {
    Transform& transform = agent.transform();
    const Vec3 at = WorldPose::Of(transform).position;
    const dtCrowdAgentParams params = ParamsOf(agent);
    agent.crowdIndex_ = crowd->addAgent(&at.x, &params);
    if (agent.crowdIndex_ < 0) {
        if (!reportedFull) {
            log::Error("More than {} agents: '{}' stands still and others walk through it", kMaxAgents,
                       agent.sceneObject().name());
            reportedFull = true;
        }
        return false;
    }
    agent.parametersChanged_ = false;
    // Switched on, it stands on the mesh from the start.
    if (const dtCrowdAgent& a = *crowd->getAgent(agent.crowdIndex_);
        agent.enabled() && a.state == DT_CROWDAGENT_STATE_WALKING) {
        SetWorldPose(transform, ToVec3(a.npos), WorldPose::Of(transform).rotation);
    }
    agent.writtenPosition_ = transform.localPosition();
    agent.wayRound_.clear();
    agent.searchPending_ |= agent.hasDestination_ && !agent.reached_;
    return true;
}

void NavWorld::Impl::Leave(NavMeshAgent& agent) {
    if (crowd && agent.crowdIndex_ >= 0) {
        crowd->removeAgent(agent.crowdIndex_);
    }
    agent.crowdIndex_ = -1;
    agent.onMesh_ = false;
    agent.velocity_ = Vec3(0);
}

void NavWorld::Impl::Stand(NavMeshAgent& agent, dtCrowdAgent& a, bool stand) {
    if (stand && a.state == DT_CROWDAGENT_STATE_WALKING) {
        a.state = DT_CROWDAGENT_STATE_OFFMESH;
        // It stops at once rather than slowing down, and the others see it still.
        dtVset(a.vel, 0, 0, 0);
        dtVset(a.nvel, 0, 0, 0);
        dtVset(a.dvel, 0, 0, 0);
        agent.velocity_ = Vec3(0);
    } else if (!stand && a.state == DT_CROWDAGENT_STATE_OFFMESH) {
        a.state = DT_CROWDAGENT_STATE_WALKING;
        agent.headwayFrom_ = ToVec3(a.npos);
        agent.blockedFor_ = 0;
    }
}

void NavWorld::Impl::Search(NavMeshAgent& agent) {
    agent.searchPending_ = false;
    agent.wayRound_.clear();
    agent.headwayFrom_ = ToVec3(crowd->getAgent(agent.crowdIndex_)->npos);
    agent.blockedFor_ = 0;
    dtPolyRef ref = 0;
    float nearest[3];
    const Vec3 reach = ReachFor(agent);
    const NavMesh::Impl& mesh = crowdMesh->impl();
    if (dtStatusSucceed(
            mesh.query->findNearestPoly(&agent.destination_.x, &reach.x, &mesh.filter, &ref, nearest)) &&
        ref != 0) {
        crowd->requestMoveTarget(agent.crowdIndex_, ref, nearest);
        agent.pathEnd_ = ToVec3(nearest);
        return;
    }
    log::Warning("'{}' has nowhere to walk near ({:.1f}, {:.1f}, {:.1f})", agent.sceneObject().name(),
                 agent.destination_.x, agent.destination_.y, agent.destination_.z);
    agent.hasDestination_ = false;
    Arrive(agent);
}

void NavWorld::Impl::WalkRound(NavMeshAgent& agent) {
    if (agent.wayRound_.empty()) {
        Search(agent);  // round them: on along its own path
        return;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    const Vec3 reach(kWaypointReached, 1, kWaypointReached);
    const NavMesh::Impl& mesh = crowdMesh->impl();
    const Vec3& next = agent.wayRound_.front();
    mesh.query->findNearestPoly(&next.x, &reach.x, &mesh.filter, &ref, nearest);
    if (ref == 0 || !crowd->requestMoveTarget(agent.crowdIndex_, ref, nearest)) {
        Search(agent);
    }
}

void NavWorld::Impl::Arrive(NavMeshAgent& agent) {
    agent.reached_ = true;
    agent.wayRound_.clear();
    crowd->resetMoveTarget(agent.crowdIndex_);
}

void NavWorld::Impl::Prepare(NavMeshAgent& agent) {
    if (!agent.sceneObject().activeInHierarchy()) {
        Leave(agent);
        return;
    }
    if (agent.crowdIndex_ >= 0 && agent.transform().localPosition() != agent.writtenPosition_) {
        Leave(agent);  // the game moved the object: the agent goes where it now is
    }
    if (agent.crowdIndex_ < 0 && !Join(agent)) {
        return;
    }
    if (agent.parametersChanged_) {
        const dtCrowdAgentParams params = ParamsOf(agent);
        crowd->updateAgentParameters(agent.crowdIndex_, &params);
        agent.parametersChanged_ = false;
    }
    const bool mayWalk = agent.enabled() && !agent.stopped_;
    if (mayWalk && agent.searchPending_) {
        Search(agent);  // searches wait until it may walk again
    }
    dtCrowdAgent& a = *crowd->getEditableAgent(agent.crowdIndex_);
    Stand(agent, a, !mayWalk || a.targetState == DT_CROWDAGENT_TARGET_NONE);
    agent.onMesh_ = agent.enabled() && a.state != DT_CROWDAGENT_STATE_INVALID;
    if (agent.enabled() && !agent.onMesh_ && !agent.reportedOffMesh_) {
        const Vec3 at = ToVec3(a.npos);
        log::Warning("'{}' stands off the navigation mesh at ({:.1f}, {:.1f}, {:.1f})",
                     agent.sceneObject().name(), at.x, at.y, at.z);
        agent.reportedOffMesh_ = true;
    }
}

void NavWorld::Impl::Follow(NavMeshAgent& agent, float seconds) {
    if (agent.crowdIndex_ < 0) {
        return;
    }
    const dtCrowdAgent& a = *crowd->getAgent(agent.crowdIndex_);
    if (a.state != DT_CROWDAGENT_STATE_WALKING) {
        agent.onMesh_ = agent.onMesh_ && a.state != DT_CROWDAGENT_STATE_INVALID;
        return;  // it stands, and its object stays where it is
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

    if (a.targetState == DT_CROWDAGENT_TARGET_VALID) {
        const float remaining = RemainingDistance(a);
        const float near = kCrowdedArrivalRadii * a.params.radius;
        if (remaining > near || remaining < agent.nearestToEnd_ - kCloserToEnd) {
            agent.nearestToEnd_ = remaining;
            agent.stalledFor_ = 0;
        } else {
            agent.stalledFor_ += seconds;
        }
        const bool crowded = agent.stalledFor_ >= kCrowdedArrivalSeconds;
        if (!agent.wayRound_.empty()) {
            if (remaining <= kWaypointReached || crowded) {
                agent.wayRound_.erase(agent.wayRound_.begin());
                WalkRound(agent);
            } else {
                WatchHeadway(agent, a, seconds);
            }
            return;
        }
        agent.remaining_ = remaining;
        if (remaining <= std::max(agent.stoppingDistance(), kArrivalDistance) || crowded) {
            Arrive(agent);
        } else if (remaining > near) {
            WatchHeadway(agent, a, seconds);
        }
    } else if (a.targetState == DT_CROWDAGENT_TARGET_FAILED) {
        if (!agent.wayRound_.empty()) {
            Search(agent);
            return;
        }
        log::Warning("'{}' found no path to ({:.1f}, {:.1f}, {:.1f})", agent.sceneObject().name(),
                     agent.destination_.x, agent.destination_.y, agent.destination_.z);
        Arrive(agent);
    }
}

void NavWorld::Impl::WatchHeadway(NavMeshAgent& agent, const dtCrowdAgent& a, float seconds) {
    const Vec3 at = ToVec3(a.npos);
    if (FlatDistance(at, agent.headwayFrom_) > kHeadwayDistance) {
        agent.headwayFrom_ = at;
        agent.blockedFor_ = 0;
        agent.waysNotFound_ = 0;
        return;
    }
    agent.blockedFor_ += seconds;
    if (agent.blockedFor_ >= kBlockedSeconds) {
        agent.blockedFor_ = 0;
        GoRound(agent, a);
    }
}

void NavWorld::Impl::GoRound(NavMeshAgent& agent, const dtCrowdAgent& a) {
    const Vec3 at = ToVec3(a.npos);
    std::vector<NavMesh::Disc> inTheWay;
    std::vector<NavMeshAgent*> makingWay;
    for (NavMeshAgent* other : agents) {
        if (other == &agent || other->crowdIndex_ < 0) {
            continue;
        }
        const dtCrowdAgent& o = *crowd->getAgent(other->crowdIndex_);
        const Vec3 there = ToVec3(o.npos);
        const float distance = FlatDistance(at, there);
        if (distance > kBlockingRange) {
            continue;
        }
        if (!Walking(o) || glm::length(ToVec3(o.vel)) < kStuckSpeed) {
            inTheWay.push_back({there, o.params.radius});
        }
        if (Walking(o) && distance < a.params.radius + o.params.radius + kMakingWayRange) {
            makingWay.push_back(other);
        }
    }
    // Near a destination others stand on, it has come as near as they let it.
    if (agent.wayRound_.empty() && FlatDistance(at, agent.pathEnd_) < kTakenArrivalDistance &&
        std::any_of(inTheWay.begin(), inTheWay.end(), [&](const NavMesh::Disc& d) {
            return FlatDistance(d.center, agent.pathEnd_) < a.params.radius + d.radius;
        })) {
        Arrive(agent);
        return;
    }
    if (crowdMesh->FindWayRound(at, a.params.radius, agent.pathEnd_, inTheWay, agent.wayRound_)) {
        WalkRound(agent);
        agent.waysNotFound_ = 0;
        agent.remaining_ = std::numeric_limits<float>::infinity();
        // The ones it meets give it time to get clear before they look for a way of their own.
        for (NavMeshAgent* other : makingWay) {
            other->blockedFor_ = 0;
        }
    } else if (++agent.waysNotFound_ >= kWayRoundTries) {
        log::Info("'{}' finds no way past the people in its way: its walk ends at ({:.1f}, {:.1f}, {:.1f})",
                  agent.sceneObject().name(), at.x, at.y, at.z);
        Arrive(agent);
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
    if (!impl_->crowd || agent.crowdIndex_ < 0 || !agent.wayRound_.empty()) {
        return false;
    }
    const unsigned char state = impl_->crowd->getAgent(agent.crowdIndex_)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace platform
