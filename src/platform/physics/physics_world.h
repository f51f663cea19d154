#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/frame/run_local.h"
#include "platform/frame/stopwatch.h"
#include "platform/math/math.h"
#include "platform/physics/debug_geometry.h"

namespace platform {

class Collider;
class Rigidbody;
class Joint;
class Transform;

namespace layers {
inline constexpr int kIgnoreRaycast = 2;
// Every layer but the one that ray casts ignore.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);
inline constexpr uint32_t kAll = ~0u;
}  // namespace layers

// Whether one ray cast meets trigger colliders: as the world's setting says, never, or always.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// Rays longer than this are cut to it.
inline constexpr float kMaxRayDistance = 100000.0f;

// One collider met by a ray. The pointers are valid until objects are next destroyed.
struct RaycastHit {
    Collider* collider = nullptr;
    // The body the collider belongs to, or none for a static collider.
    Rigidbody* rigidbody = nullptr;
    // The body's transform, or the collider's own when it has no body.
    Transform* transform = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    // From the ray's origin to `point`.
    float distance = 0;
};

// The rigid bodies, colliders and joints of one run, simulated on fixed steps of game time.
//  - Before each step static colliders take their objects' poses and kinematic bodies move
//    towards theirs: each step takes them from where the last one left them to where their
//    animation had them at the step's own time, so their derived velocities are their animated
//    ones. Only kinematic bodies near a dynamic body (or joined to one) take part in steps; the
//    others rest, since nothing there could touch them.
//  - A step is split into sub-steps while the bodies of some joint move apart or turn fast (a
//    flung ragdoll), so that joints hold; kinematic bodies move smoothly across the sub-steps.
//  - After each step dynamic bodies write their poses to their objects.
//  - Queries see kinematic bodies and colliders where their objects are at the first query after
//    a frame's fixed steps (the pose the frame draws, unless the game moves them later in the
//    frame), dynamic bodies where the last step left them, and changes to components at once.
//    SyncTransforms brings every pose up to date at any time.
class PhysicsWorld : public RunLocal<PhysicsWorld> {
  public:
    // Steps in the runtime's fixed physics steps.
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();

    Vec3 gravity() const;
    void SetGravity(const Vec3& gravity);
    // Whether ray casts meet trigger colliders unless told otherwise (default true).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Every collider on the ray, in the order the simulation finds them (not sorted by distance).
    // A collider that holds the origin is not met. A zero direction meets nothing.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kMaxRayDistance,
                                       uint32_t layerMask = layers::kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The same into `hits`, emptied first, so that a caller casting every frame keeps one buffer.
    void RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                    float maxDistance = kMaxRayDistance, uint32_t layerMask = layers::kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The nearest collider on the ray; false when there is none.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = kMaxRayDistance, uint32_t layerMask = layers::kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Applies every pending change and every object's current pose to the simulation now.
    void SyncTransforms();
    // One fixed step of `seconds` game time (the frame loop calls this).
    void Step(float seconds);

    // The outline of every collider and joint, for a debug overlay.
    DebugGeometry DebugShapes();
    // The time spent inside the physics library's own steps so far, for profiles (ray tests are too
    // short to time one by one: the benchmarks set them beside the library's own).
    double librarySeconds() const;

    struct Impl;

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    // The components report themselves; the simulation catches up before the next step or query.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);
    // Brings the simulation up to date with every change reported so far.
    void ApplyChanges();
    // Before a query: the changes, and the frame's poses once its steps are done.
    void PrepareQuery();

    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
    bool queriesHitTriggers_ = true;
};

// Shorthands for the running game's physics world.
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                   float maxDistance = kMaxRayDistance,
                                   uint32_t layerMask = layers::kDefaultRaycastLayers);
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kMaxRayDistance,
             uint32_t layerMask = layers::kDefaultRaycastLayers);

}  // namespace platform
