/*
 * Mirrors the scene's bodies, colliders and joints in a Bullet world. Components register and get
 * a record; change calls only mark that record and set `changed`, and Apply does the rebuilding in
 * one go before a step or a query. A step composes kinematic poses, pushes what the game moved,
 * simulates, and pulls the results back into the transforms. Queries go through PrepareQuery,
 * which syncs poses once after the frame's steps and later takes up only switches and marked
 * changes. The lists in Impl own the records, while components and other records hold bare
 * pointers to them, so removal must clear those.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Standalone triggers meet rays only: no pair with anything in the broadphase.
constexpr int kQueryOnlyGroup = 1 << 6;
// The share of a joint's opening that each step closes. The library's 0.2 lets the limbs of a
// ragdoll hitting the ground drift several centimetres apart.
constexpr float kJointErrorReduction = 0.6f;

// Destroys the record along with its entry, so whatever still points at it has to be cleared, or
// be about to be cleared, by the caller.
template <class Record>
void EraseRecord(std::vector<std::unique_ptr<Record>>& records, const Record* record) {
    std::erase_if(records, [record](const auto& r) { return r.get() == record; });
}

// Counts the parents above an object: a root is 0, its child 1. Sorting by this puts parents
// before their children.
int DepthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.parent(); o != nullptr; o = o->parent()) {
        ++depth;
    }
    return depth;
}

}  // namespace

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_erp = kJointErrorReduction;
    // Only moving objects have their bounds refreshed in each step.
    world.setForceUpdateAllAabbs(false);
    // Moved bounds look for new pairs in the step, not each time one moves: bringing the frame's
    // poses up to date for ray casts moves every kinematic body, and rays need no pairs.
    broadphase.m_deferedcollide = true;
}

// Constraints go first, since they refer to the bodies. Everything leaves the world before the
// records that own it are destroyed, as the world holds bare pointers.
PhysicsWorld::Impl::~Impl() {
    for (auto& joint : joints) {
        RemoveConstraint(*joint);
    }
    for (auto& body : bodies) {
        if (body->inWorld) {
            world.removeRigidBody(body->body.get());
        }
    }
    for (auto& collider : colliders) {
        if (collider->object) {
            world.removeCollisionObject(collider->object.get());
        }
    }
}

// Null when the collider has no rigidbody, or one that is unregistered or not live; Apply then
// treats the collider as static. It reads the record's `live`, which Apply must have refreshed
// beforehand.
detail::BodyRecord* PhysicsWorld::Impl::LiveBodyOf(const Collider& collider) const {
    const Rigidbody* rigidbody = collider.attachedRigidbody();
    if (rigidbody == nullptr || rigidbody->record_ == nullptr || !rigidbody->record_->live) {
        return nullptr;
    }
    return rigidbody->record_;
}

// Compares each record's `live` with the scene, but only when the switch count has moved. It sets
// `changed` and never clears it, and leaves `live` for Apply to update. Something switched off and
// on again between two looks matches its record and causes no work.
void PhysicsWorld::Impl::NoticeSwitches(uint64_t switches) {
    if (switches == seenSwitches) {
        return;
    }
    seenSwitches = switches;
    for (const auto& c : colliders) {
        changed |= c->collider->isActiveAndEnabled() != c->live;
    }
    for (const auto& b : bodies) {
        changed |= b->rigidbody->sceneObject().activeInHierarchy() != b->live;
    }
    for (const auto& j : joints) {
        changed |= j->joint->isActiveAndEnabled() != j->live;
    }
}

// Undoes whichever role the collider has. A part takes its whole body out of the world, and the
// body is marked to be rebuilt without it. A trigger on a body has `body` set but is no part, so
// only its own object goes and the body stays.
void PhysicsWorld::Impl::Detach(detail::ColliderRecord& c) {
    if (c.isPart && c.body != nullptr) {
        TakeOut(*c.body);
        std::erase(c.body->parts, &c);
        c.body->changed = true;
    }
    if (c.object) {
        world.removeCollisionObject(c.object.get());
        c.object.reset();
        std::erase(standalone, &c);
    }
    c.isPart = false;
    c.body = nullptr;
}

// Gives the collider a collision object of its own. The object keeps a bare pointer to the shape,
// so `c.shape` must exist beforehand and outlive it.
void PhysicsWorld::Impl::MakeStandalone(detail::ColliderRecord& c) {
    const PlacedShape placed = c.collider->Placed();
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.lastPosition = placed.position;
    c.lastRotation = placed.rotation;
    c.object->setWorldTransform(detail::ToBullet(placed.position, placed.rotation));
    // Cast to the base first: the pointer is stored as void*, and reading it back as a
    // QueryTarget* is only right if it went in as one.
    c.object->setUserPointer(static_cast<detail::QueryTarget*>(&c));
    // It never moves by itself: the steps leave its bounds alone (PushMovedPoses refreshes them).
    c.object->forceActivationState(ISLAND_SLEEPING);
    if (c.trigger) {
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(c.object.get(), kQueryOnlyGroup, 0);
    } else {
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Meets every group but the static one: AllFilter is -1 and StaticFilter 2, so the mask is
        // -3, all bits but that one. Two static colliders thus never form a pair.
        world.addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    standalone.push_back(&c);
}

// Removes a body from the world together with the constraints that refer to it. Those joints are
// marked so that Apply makes them again once the body is back. The joint's `own` and `other` are
// what tie it to the body, even where no constraint was made between two kinematic bodies.
void PhysicsWorld::Impl::TakeOut(detail::BodyRecord& body) {
    for (auto& joint : joints) {
        if (joint->own == &body || joint->other == &body) {
            RemoveConstraint(*joint);
            joint->changed = true;
        }
    }
    if (body.inWorld) {
        world.removeRigidBody(body.body.get());
        body.inWorld = false;
    }
    changed = true;
}

// Does no harm to a joint without a constraint. Clearing `own` and `other` also keeps TakeOut from
// finding the joint until RebuildJoint sets them again.
void PhysicsWorld::Impl::RemoveConstraint(detail::JointRecord& joint) {
    if (joint.constraint) {
        world.removeConstraint(joint.constraint.get());
        joint.constraint.reset();
    }
    joint.own = nullptr;
    joint.other = nullptr;
}

// The order matters. Bodies' `live` comes first because LiveBodyOf reads it; colliders follow and
// mark the bodies whose parts change; each marked body is then rebuilt once, with its final parts.
// Joints come after bodies because they wait unless theirs are in the world, and the sync lists
// last because they depend on `inWorld`.
void PhysicsWorld::Impl::Apply() {
    if (!changed) {
        return;
    }
    for (auto& b : bodies) {
        if (const bool live = b->rigidbody->sceneObject().activeInHierarchy(); live != b->live) {
            b->live = live;
            b->changed = true;
        }
    }
    for (auto& owned : colliders) {
        detail::ColliderRecord& c = *owned;
        const Collider& collider = *c.collider;
        const bool live = collider.isActiveAndEnabled();
        detail::BodyRecord* body = live ? LiveBodyOf(collider) : nullptr;
        const bool part = body != nullptr && !collider.isTrigger();
        // All four must match to skip the work. A part that becomes a trigger, for instance, keeps
        // its `live` and `body`, but `part` goes from true to false and it gets an object of its
        // own.
        if (live == c.live && body == c.body && part == c.isPart && !c.shapeChanged) {
            continue;
        }
        // Has to come before the shape is replaced, while the old object still points at the old
        // shape.
        Detach(c);
        c.live = live;
        // A collider that is off keeps `shapeChanged` set, so its new shape is built when it is
        // switched on again.
        if (!live) {
            continue;
        }
        if (c.shapeChanged || !c.shape) {
            c.shape = MakeBulletShape(collider);
            c.shapeChanged = false;
        }
        c.layerBits = 1u << collider.layer();
        c.trigger = collider.isTrigger();
        c.body = body;
        c.isPart = part;
        if (part) {
            body->parts.push_back(&c);
            body->changed = true;
        } else {
            MakeStandalone(c);
        }
    }
    for (auto& b : bodies) {
        if (b->changed) {
            RebuildBody(*b);
        }
    }
    for (auto& j : joints) {
        if (j->changed || j->waiting || j->joint->isActiveAndEnabled() != j->live) {
            RebuildJoint(*j);
        }
    }
    RefreshSyncLists();
    // Rebuilding marks changes of its own, all dealt with above.
    changed = false;
}

// Sorts the bodies in the world into kinematic and dynamic, parents first, so that a pass can
// build a child's pose on its parent's. `parentBody` is set only when the direct parent carries a
// body in the world; with a plain object in between it is null and poses come from the hierarchy.
void PhysicsWorld::Impl::RefreshSyncLists() {
    kinematicBodies.clear();
    dynamicBodies.clear();
    for (auto& b : bodies) {
        if (!b->inWorld) {
            continue;
        }
        const SceneObject& object = b->rigidbody->sceneObject();
        b->depth = DepthOf(object);
        const Rigidbody* parent =
            object.parent() != nullptr ? object.parent()->GetComponent<Rigidbody>() : nullptr;
        b->parentBody = parent != nullptr && parent->record_ != nullptr && parent->record_->inWorld
                            ? parent->record_
                            : nullptr;
        (b->body->isKinematicObject() ? kinematicBodies : dynamicBodies).push_back(b.get());
    }
    const auto byDepth = [](const auto* a, const auto* b) { return a->depth < b->depth; };
    std::stable_sort(kinematicBodies.begin(), kinematicBodies.end(), byDepth);
    std::stable_sort(dynamicBodies.begin(), dynamicBodies.end(), byDepth);
}

// The parent's stored pose counts only if it was set in this pass. A dynamic parent is not posed
// by ComposeKinematicPoses, so its kinematic child falls back to the full walk up the hierarchy
// instead of using an old pose.
WorldPose PhysicsWorld::Impl::PoseOf(detail::BodyRecord& b) const {
    const Transform& t = b.rigidbody->transform();
    return b.parentBody != nullptr && b.parentBody->posedInPass == pass ? b.parentBody->pose.Child(t)
                                                                        : WorldPose::Of(t);
}

// Bullet places a body by its centre of mass, the scene by the object's origin; `centerOfMass`
// leads from one to the other, and PullPoses applies its inverse.
void PhysicsWorld::Impl::Place(detail::BodyRecord& b, const Vec3& position, const Quat& rotation) {
    b.body->setWorldTransform(detail::ToBullet(position, rotation) * b.centerOfMass);
}

void PhysicsWorld::Impl::ComposeKinematicPoses() {
    ++pass;
    for (detail::BodyRecord* b : kinematicBodies) {
        b->pose = PoseOf(*b);
        b->posedInPass = pass;
    }
}

void PhysicsWorld::Impl::PushMovedPoses() {
    for (detail::BodyRecord* b : dynamicBodies) {
        const Transform& t = b->rigidbody->transform();
        // Exact comparison works because these are the very values read back after the last write.
        // Only the local pose counts, so a move of the parent alone is not taken as a move of this
        // object.
        if (t.localPosition() == b->writtenPosition && t.localRotation() == b->writtenRotation) {
            continue;
        }
        // The game moved the object: the body jumps there.
        const WorldPose pose = WorldPose::Of(t);
        const btTransform moved = detail::ToBullet(pose.position, pose.rotation) * b->centerOfMass;
        b->body->setWorldTransform(moved);
        // Both transforms move, so that Bullet does not interpolate from the old place. The body
        // is then woken, as a sleeping one would stay where it was put and PullPoses would skip
        // it.
        b->body->setInterpolationWorldTransform(moved);
        b->body->activate(true);
        b->writtenPosition = t.localPosition();
        b->writtenRotation = t.localRotation();
    }
    for (detail::ColliderRecord* c : standalone) {
        const WorldPose pose = WorldPose::Of(c->collider->transform());
        // The object sits at the collider's centre: center (0, 1, 0) on an unturned, unscaled
        // object at (5, 0, 0) gives (5, 1, 0).
        const Vec3 position = pose.TransformPoint(c->collider->center());
        // Compared as the game keeps poses: most colliders stand still, and need no simulation pose.
        if (position != c->lastPosition || pose.rotation != c->lastRotation) {
            c->lastPosition = position;
            c->lastRotation = pose.rotation;
            c->object->setWorldTransform(detail::ToBullet(position, pose.rotation));
            world.updateSingleAabb(c->object.get());
        }
    }
}

// Writes the simulated poses into the transforms, parents first. Sleeping bodies are skipped and
// keep the transform they have.
void PhysicsWorld::Impl::PullPoses() {
    ++pass;
    for (detail::BodyRecord* b : dynamicBodies) {
        if (!b->body->isActive()) {
            continue;
        }
        const btTransform frame = b->body->getWorldTransform() * b->centerOfMass.inverse();
        const Vec3 position = detail::FromBullet(frame.getOrigin());
        const Quat rotation = detail::FromBullet(frame.getRotation());
        Transform& t = b->rigidbody->transform();
        // The parent's pose comes from this pass if it was pulled just now, otherwise from the
        // hierarchy, and is the identity for a root. SetWorldPose needs it to work out the local
        // pose.
        const WorldPose parent = b->parentBody != nullptr && b->parentBody->posedInPass == pass
                                     ? b->parentBody->pose
                                 : t.parent() != nullptr ? WorldPose::Of(*t.parent())
                                                         : WorldPose{};
        SetWorldPose(t, position, rotation, parent);
        b->pose = {position, rotation, parent.scale * t.localScale()};
        b->posedInPass = pass;
        // Read back after the write, so that PushMovedPoses can tell the game's moves from the
        // simulation's. Otherwise every result would look like a jump.
        b->writtenPosition = t.localPosition();
        b->writtenRotation = t.localRotation();
    }
}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {
    runtime.AddSystem(FramePhase::Physics, [this](float seconds) { Step(seconds); });
    // Ray casts are what need the frame's poses: the first one after the steps brings them up to
    // date, so that a frame without ray casts does no such work.
    runtime.AddSystem(FramePhase::Poses, [this](float) { impl_->posesDue = true; });
}

// Defined here, where Impl is a complete type, as destroying the unique_ptr requires.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return detail::FromBullet(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->world.setGravity(detail::ToBullet(gravity));
    // Bullet hands a new world gravity to active bodies only, so sleeping ones are set and woken
    // here too. Records whose body is not built yet are passed over.
    for (auto& b : impl_->bodies) {
        if (b->body && b->rigidbody->useGravity()) {
            b->body->setGravity(detail::ToBullet(gravity));
            b->body->activate();
        }
    }
}

double PhysicsWorld::librarySeconds() const {
    return impl_->library.seconds();
}

void PhysicsWorld::ApplyChanges() {
    impl_->Apply();
}

// Does as little as the query allows. Once the poses are synced, a transform the game moves does
// not by itself bring about another sync before the next Poses phase or a call to SyncTransforms.
void PhysicsWorld::PrepareQuery() {
    Impl& impl = *impl_;
    if (impl.posesDue) {
        SyncTransforms();
        return;
    }
    // What was switched on or off since the frame's poses were taken counts at once. Most queries
    // find nothing to do, and ask no more than that.
    if (const uint64_t switches = runtime_.scene().switchCount(); switches != impl.seenSwitches) {
        impl.NoticeSwitches(switches);
    }
    // Stands outside the switch check because added, removed or altered components set `changed`
    // without any switch.
    if (impl.changed) {
        impl.Apply();
    }
}

// Brings the world up to the scene's poses without stepping time. Apply must run first, since it
// rebuilds the lists that the later loops go through.
void PhysicsWorld::SyncTransforms() {
    impl_->posesDue = false;
    impl_->NoticeSwitches(runtime_.scene().switchCount());
    impl_->Apply();
    impl_->ComposeKinematicPoses();
    for (detail::BodyRecord* b : impl_->kinematicBodies) {
        Impl::Place(*b, b->pose.position, b->pose.rotation);
        impl_->world.updateSingleAabb(b->body.get());
    }
    impl_->PushMovedPoses();
    // Dynamic bodies' bounds: the steps take them before their last move, and the game may have moved
    // them since (PushMovedPoses). Only theirs: the library's own pass over every object would visit
    // each static one to skip it.
    for (detail::BodyRecord* b : impl_->dynamicBodies) {
        // A sleeping body has not moved since its bounds were taken; one the game moved was woken
        // by PushMovedPoses and is included.
        if (b->body->isActive()) {
            impl_->world.updateSingleAabb(b->body.get());
        }
    }
    impl_->ShapeRestingTree();
}

// The game's moves go in before the simulation and its results come out after, so a move made
// since the last step is where this one starts.
void PhysicsWorld::Step(float seconds) {
    impl_->NoticeSwitches(runtime_.scene().switchCount());
    impl_->Apply();
    impl_->ComposeKinematicPoses();
    impl_->PushMovedPoses();
    impl_->Simulate(seconds, runtime_.fixedStepShare());
    impl_->PullPoses();
}

// The list holds unique_ptrs, so a record keeps its address when the vector grows, and the bare
// pointers in components, `parts` and `standalone` stay valid.
void PhysicsWorld::AddCollider(Collider& collider) {
    impl_->colliders.push_back(std::make_unique<detail::ColliderRecord>(collider));
    collider.record_ = impl_->colliders.back().get();
    impl_->changed = true;
}

// Detach comes first because the body's `parts` and `standalone` may still point at the record.
// Without a record nothing happens, so a second call does no harm.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (detail::ColliderRecord* record = collider.record_) {
        impl_->Detach(*record);
        EraseRecord(impl_->colliders, record);
        collider.record_ = nullptr;
        impl_->changed = true;
    }
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider.record_ != nullptr) {
        collider.record_->shapeChanged = true;
        impl_->changed = true;
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    impl_->bodies.push_back(std::make_unique<detail::BodyRecord>(body));
    body.record_ = impl_->bodies.back().get();
    impl_->changed = true;
}

// Takes effect at once, as the record is about to be destroyed: constraints, colliders and sync
// lists all let go of it first. TakeOut has already set `changed` for the next Apply.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    detail::BodyRecord* record = body.record_;
    if (record == nullptr) {
        return;
    }
    impl_->TakeOut(*record);
    // Its colliders find their new place (another body, or static) at the next update.
    for (auto& c : impl_->colliders) {
        if (c->body == record) {
            if (c->object) {
                impl_->world.removeCollisionObject(c->object.get());
                c->object.reset();
                std::erase(impl_->standalone, c.get());
            }
            c->body = nullptr;
            c->isPart = false;
            // Makes an active collider differ from its record, so that Apply places it anew.
            c->live = false;
        }
    }
    std::erase(impl_->kinematicBodies, record);
    std::erase(impl_->dynamicBodies, record);
    EraseRecord(impl_->bodies, record);
    body.record_ = nullptr;
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    if (body.record_ != nullptr) {
        body.record_->changed = true;
        impl_->changed = true;
    }
}

void PhysicsWorld::AddJoint(Joint& joint) {
    impl_->joints.push_back(std::make_unique<detail::JointRecord>(joint));
    joint.record_ = impl_->joints.back().get();
    impl_->changed = true;
}

// Needs no `changed`: removing a joint leaves no body or collider to rebuild.
void PhysicsWorld::RemoveJoint(Joint& joint) {
    if (detail::JointRecord* record = joint.record_) {
        impl_->RemoveConstraint(*record);
        EraseRecord(impl_->joints, record);
        joint.record_ = nullptr;
    }
}

// RebuildJoint can come back here through CaptureRestPose in the middle of Apply. The marks do no
// harm, since it clears the record's afterwards and Apply clears `changed` last.
void PhysicsWorld::JointChanged(Joint& joint) {
    if (joint.record_ != nullptr) {
        joint.record_->changed = true;
        impl_->changed = true;
    }
}

std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   uint32_t layerMask) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask);
}

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
             uint32_t layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask);
}

}  // namespace platform
