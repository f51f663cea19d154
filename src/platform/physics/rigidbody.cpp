/*
 * Setters store a body's settings here and report the change to the physics world, which applies
 * it later. Reads and writes of motion go through Simulated(), which first applies every reported
 * change, so they meet a body that matches the current settings. While no simulated body exists,
 * velocities are kept in the pending fields and read back from there.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace platform {

void Rigidbody::Changed() {
    if (world_ != nullptr) {
        world_->BodyChanged(*this);
    }
}

detail::BodyRecord* Rigidbody::Simulated() const {
    if (world_ == nullptr || record_ == nullptr) {
        return nullptr;
    }
    // This may create the body, so `record_->body` is tested only afterwards; a record can exist
    // with no body in it.
    world_->ApplyChanges();
    return record_->body ? record_ : nullptr;
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ != kinematic) {
        isKinematic_ = kinematic;
        Changed();
    }
}

void Rigidbody::SetContinuousCollision(bool on) {
    continuousCollision_ = on;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    Changed();
}

Vec3 Rigidbody::velocity() const {
    if (const detail::BodyRecord* r = Simulated()) {
        return detail::FromBullet(r->body->isKinematicObject() ? world_->impl_->KinematicVelocity(*r).first
                                                               : r->body->getLinearVelocity());
    }
    return pendingVelocity_.value_or(Vec3(0));
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (detail::BodyRecord* r = Simulated()) {
        // The velocity goes into the record, where KinematicVelocity prefers it to the one derived
        // from the last move.
        if (r->body->isKinematicObject()) {
            r->givenVelocity = detail::ToBullet(velocity);
        } else {
            r->body->setLinearVelocity(detail::ToBullet(velocity));
            // Setting a velocity does not wake a sleeping body, and steps do not move one that
            // sleeps.
            r->body->activate();
        }
    } else {
        pendingVelocity_ = velocity;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (const detail::BodyRecord* r = Simulated()) {
        return detail::FromBullet(r->body->isKinematicObject() ? world_->impl_->KinematicVelocity(*r).second
                                                               : r->body->getAngularVelocity());
    }
    return pendingAngularVelocity_.value_or(Vec3(0));
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    if (detail::BodyRecord* r = Simulated()) {
        if (r->body->isKinematicObject()) {
            r->givenAngularVelocity = detail::ToBullet(velocity);
        } else {
            r->body->setAngularVelocity(detail::ToBullet(velocity));
            r->body->activate();
        }
    } else {
        pendingAngularVelocity_ = velocity;
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    detail::BodyRecord* r = Simulated();
    if (r == nullptr) {
        // A continuous force on a body that is not simulated yet has no step to act in.
        if (mode != ForceMode::Force) {
            // An impulse of 10 on a mass of 2 adds 5 to the pending velocity. The floor of 0.001
            // keeps a zero or negative mass from dividing by zero or turning the push around.
            const Vec3 change = mode == ForceMode::Impulse ? force / std::max(mass_, 1e-3f) : force;
            pendingVelocity_ = pendingVelocity_.value_or(Vec3(0)) + change;
        }
        return;
    }
    if (isKinematic_) {
        return;
    }
    btRigidBody& body = *r->body;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(detail::ToBullet(force));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(detail::ToBullet(force));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + detail::ToBullet(force));
            break;
    }
    body.activate();
}

bool Rigidbody::IsSleeping() const {
    const detail::BodyRecord* r = Simulated();
    // Kinematic bodies are excluded because one left out of steps also carries the library's
    // sleeping state.
    return r != nullptr && r->inWorld && !r->body->isKinematicObject() && !r->body->isActive();
}

void Rigidbody::WakeUp() {
    // A kinematic body's activation state tells the dispatcher whether it takes part in contacts,
    // so it is left alone here.
    if (detail::BodyRecord* r = Simulated(); r != nullptr && !r->body->isKinematicObject()) {
        r->body->activate(true);
    }
}

void Rigidbody::OnCreated() {
    world_ = &PhysicsWorld::Get();
    world_->AddBody(*this);
}

void Rigidbody::OnDestroyed() {
    if (world_ != nullptr) {
        world_->RemoveBody(*this);
        // From here on setters report nothing and Simulated() returns none, so `record_` is no
        // longer followed.
        world_ = nullptr;
    }
}

}  // namespace platform
