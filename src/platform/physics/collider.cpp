/*
 * Turns collider settings, kept in the object's own units, into world-sized solids, and tells the
 * physics world when they change. Each setter stores its value and calls ShapeChanged, which
 * passes it on only while world_ is set, from OnCreated to OnDestroyed. Placed joins the derived
 * class's ScaledShape to the object's current pose; the body builder reads volumes from it to
 * share out mass, and inner radii to size the swept ball.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <numbers>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Shapes thinner than this are padded to it, so that the simulation never sees a flat solid.
constexpr float kThinnest = 1e-3f;

float AbsMax(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

Vec3 ColliderShape::BoundingHalfExtents() const {
    switch (kind) {
        case Kind::Box:
            return halfExtents;
        case Kind::Sphere:
            return Vec3(radius);
        case Kind::Capsule: {
            Vec3 half(radius);
            // Height counts both ends, so radius 0.5 and height 2 along y give (0.5, 1, 0.5). A
            // height below the diameter still leaves room for the ball.
            half[axis] = std::max(radius, height * 0.5f);
            return half;
        }
    }
    return halfExtents;
}

float ColliderShape::InnerRadius() const {
    return kind == Kind::Box ? std::min({halfExtents.x, halfExtents.y, halfExtents.z}) : radius;
}

float ColliderShape::Volume() const {
    constexpr float pi = std::numbers::pi_v<float>;
    switch (kind) {
        case Kind::Box:
            return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
        case Kind::Sphere:
            return 4.0f / 3.0f * pi * radius * radius * radius;
        case Kind::Capsule:
            // The cylinder between the ends plus the two half balls: radius 0.5 and height 2 give
            // pi * 0.25 * (1 + 0.667), about 1.31.
            return pi * radius * radius * (std::max(0.0f, height - 2 * radius) + 4.0f / 3.0f * radius);
    }
    return 0;
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
    ShapeChanged();
}

const std::string& Collider::tag() const {
    return sceneObject().tag();
}

bool Collider::CompareTag(std::string_view tag) const {
    return sceneObject().CompareTag(tag);
}

Rigidbody* Collider::attachedRigidbody() const {
    return sceneObject().GetComponentInParent<Rigidbody>();
}

PlacedShape Collider::Placed() const {
    const WorldPose pose = WorldPose::Of(transform());
    return {ScaledShape(pose.scale), pose.TransformPoint(center_), pose.rotation};
}

void Collider::ShapeChanged() {
    if (world_ != nullptr) {
        world_->ColliderChanged(*this);
    }
}

void Collider::OnCreated() {
    world_ = &PhysicsWorld::Get();
    world_->AddCollider(*this);
}

void Collider::OnDestroyed() {
    if (world_ != nullptr) {
        world_->RemoveCollider(*this);
        // With the pointer cleared, later setter calls only store their values.
        world_ = nullptr;
    }
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::ScaledShape(const Vec3& scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    // The absolute value lets mirrored (negative) scales through. Size (1, 0, 2) at scale 2
    // becomes half extents (1, 0.001, 2).
    shape.halfExtents = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(kThinnest));
    return shape;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::ScaledShape(const Vec3& scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // A ball can't stretch, so the largest scale counts: radius 0.5 at scale (1, -3, 2) becomes
    // 1.5.
    shape.radius = std::max(std::abs(radius_) * AbsMax(AbsMax(scale.x, scale.y), scale.z), kThinnest);
    return shape;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

ColliderShape CapsuleCollider::ScaledShape(const Vec3& scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    // Clamped again because the field table refers to direction_ itself, bypassing SetDirection,
    // and the value indexes scale below.
    shape.axis = std::clamp(direction_, 0, 2);
    const float across = AbsMax(scale[(shape.axis + 1) % 3], scale[(shape.axis + 2) % 3]);
    shape.radius = std::max(std::abs(radius_) * across, kThinnest);
    // Never shorter than the diameter, or MakeBulletShape would get a negative cylinder length.
    // Radius 0.5 and height 2 along y at scale (3, 1, 1) give radius 1.5 and height 3, a plain
    // ball.
    shape.height = std::max(std::abs(height_ * scale[shape.axis]), 2 * shape.radius);
    return shape;
}

}  // namespace platform
