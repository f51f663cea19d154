#pragma once

#include <optional>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

enum class ForceMode {
    Force,           // newtons, over the next step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

// A simulated body made of the colliders on its object and on children that have no body of their
// own. A kinematic body follows its object's transform (which animation moves) and pushes dynamic
// bodies; a dynamic one falls, collides and writes its pose to the transform after every step.
// A collider on a child object keeps the place it had in the body when the body was built (when
// the body or collider was added, or one of their fields changed): moving the child object later
// does not move that collider. A part that moves on its own needs a body of its own, as each part
// of a person has.
class Rigidbody : public Component {
  public:
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    // Switching either way keeps the body's velocity. A kinematic body's velocity is the one
    // derived from how its object moved over the last fixed step (or one set since), so a body let
    // go goes on as it moved; a velocity set after the switch replaces it.
    void SetKinematic(bool kinematic);
    // A dynamic body that moves more than half its thinnest part's thickness in a step sweeps a
    // ball along the move and stops where it meets a solid, so that it never passes through thin
    // walls or the ground. Off by default.
    bool continuousCollision() const { return continuousCollision_; }
    void SetContinuousCollision(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Linear and angular damping, 0 for none.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    // A kinematic body's velocity is read from its moves; one set on it stands until the next
    // fixed step, and is the one the body starts with if it is let go before that step.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    // A dynamic body at rest stops being simulated until something touches or moves it. Kinematic
    // bodies never sleep.
    bool IsSleeping() const;
    void WakeUp();

    static void Fields(FieldTable<Rigidbody>& t) {
        t.Add("mass", &Rigidbody::mass_)
            .Add("isKinematic", &Rigidbody::isKinematic_)
            .Add("useGravity", &Rigidbody::useGravity_)
            .Add("drag", &Rigidbody::drag_)
            .Add("angularDrag", &Rigidbody::angularDrag_)
            .Add("continuousCollision", &Rigidbody::continuousCollision_);
    }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    friend class PhysicsWorld;

    // Marks the body for rebuilding before the next step or query.
    void Changed();
    // The body's simulation record with every pending change applied; none before it is first built.
    detail::BodyRecord* Simulated() const;

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool continuousCollision_ = false;
    // Velocities given before the body exists in the simulation.
    std::optional<Vec3> pendingVelocity_;
    std::optional<Vec3> pendingAngularVelocity_;
    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace platform
