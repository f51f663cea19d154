#pragma once

#include <vector>

#include "platform/math/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "stage/NPCController.h"

namespace longshot {

// A shot in flight: it flies straight at its speed, strikes every person on its way and stops at the
// first obstacle. Each frame it tests the stretch of its path ahead that no earlier frame has tested
// (one step ahead of where it now is), so every stretch from the muzzle on is tested exactly once,
// whatever the frame times. A bullet that strikes nothing goes back to the pool after its lifetime.
class Bullet : public platform::Component {
  public:
    // Launches the bullet from `position` along `direction` (unit length).
    void Initialize(const platform::Vec3& position, const platform::Vec3& direction);
    // The living target that the straight path strikes within 100 units (walls do not hide it), or
    // none: the bullet camera's prediction.
    NPCController* CheckHitTarget() const;
    // Whether a collider belongs to another object than the bullet (it never strikes itself).
    bool CheckHit(const platform::Collider* hitCollider) const;

    // One step of the flight: on by `seconds` of game time (10 units at most), then the strikes.
    void FlyStep(float seconds);

    bool ActionBullet() const { return actionBullet_; }
    void ActionBullet(bool action) { actionBullet_ = action; }

    float bulletSpeed = 600;  // units per second
    float lifeTime = 2;       // seconds of game time
    platform::Vec3 initDirection{0, 0, 1};
    platform::Vec3 initPosition{0};
    platform::Vec3 prevPosition{0};

    static void Fields(platform::FieldTable<Bullet>& t) {
        t.Add("bulletSpeed", &Bullet::bulletSpeed).Add("lifeTime", &Bullet::lifeTime);
    }

  private:
    platform::Routine UpdateRoutine();
    // Resolves the hits on the path from `testedUntil_` to one step ahead of the bullet, now `at`
    // after a step of `range` units (the direction is of unit length).
    void CheckHit(const platform::Vec3& at, float range);
    // Whether a hit lies within 60 degrees of the firing line, seen from the muzzle.
    bool InFiringCone(const platform::RaycastHit& hit) const;
    // Whether a hit of the step's ray can be struck: a person or an obstacle (none for the bullet's own
    // collider and for what lies outside the firing cone).
    enum class Struck { Nothing, Person, Obstacle };
    Struck Classify(const platform::RaycastHit& hit) const;
    void StrikePerson(const platform::RaycastHit& hit, const platform::Vec3& step);
    void StrikeObstacle(const platform::RaycastHit& hit);
    // The bullet camera's shot ended without reaching its target: the player's view comes back.
    void EndActionShot();
    void Expire();

    bool actionBullet_ = false;
    float testedUntil_ = 0;  // distance from the muzzle up to which the path has been tested
    // The run's physics world, which the bullet's flight queries every frame.
    platform::PhysicsWorld* physics_ = nullptr;
    // The hits of the stretch being tested, kept from step to step so that a step allocates nothing.
    std::vector<platform::RaycastHit> hits_;
};

}  // namespace longshot
