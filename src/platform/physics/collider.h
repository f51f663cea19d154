#pragma once

#include <string>
#include <string_view>

#include "platform/math/math.h"
#include "platform/physics/world_pose.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderRecord;
}

// A collider's solid in world units: a box, a sphere or a capsule (a cylinder along `axis`, 0 = x,
// 1 = y, 2 = z, with hemispherical ends; `height` is the whole length, ends included).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2;
    int axis = 1;

    // The half extents of the box that holds the shape, in its own frame.
    Vec3 BoundingHalfExtents() const;
    // The radius of the largest ball that fits inside the shape.
    float InnerRadius() const;
    float Volume() const;
};

// A collider placed in the world: its shape and the pose of the shape's centre.
struct PlacedShape {
    ColliderShape shape;
    Vec3 position{0};
    Quat rotation{kIdentity};
};

// The solid part of an object that rays and bodies meet. Without a rigid body on its object or a
// parent it is static; with one it moves with that body. On a child object of the body's, it stays
// where it was in the body when the body was built: moving that child later leaves the collider
// behind (see Rigidbody). A trigger is met by rays (when they look at triggers) but bodies pass
// through it. Its tag is its object's ("Player" marks people's bodies).
class Collider : public Component {
  public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // 0 to 31; layer 2 (layers::kIgnoreRaycast) is left out of ray casts by default.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    // The nearest rigid body on this object or its parents, or none for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The shape for an object of the given world scale, centred on the collider's centre.
    virtual ColliderShape ScaledShape(const Vec3& scale) const = 0;
    // Where the shape lies now, from the object's current transform.
    PlacedShape Placed() const;

  protected:
    Collider() = default;

    template <class T>
    static void AddCommonFields(FieldTable<T>& t) {
        t.Add("center", static_cast<Vec3 T::*>(&Collider::center_))
            .Add("isTrigger", static_cast<bool T::*>(&Collider::isTrigger_))
            .Add("layer", static_cast<int T::*>(&Collider::layer_));
    }
    // Derived setters call this when the shape changes.
    void ShapeChanged();

    void OnCreated() override;
    void OnDestroyed() override;

  private:
    friend class PhysicsWorld;

    Vec3 center_{0};
    bool isTrigger_ = false;
    int layer_ = 0;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);
    ColliderShape ScaledShape(const Vec3& scale) const override;

    static void Fields(FieldTable<BoxCollider>& t) {
        AddCommonFields(t);
        t.Add("size", &BoxCollider::size_);
    }

  private:
    Vec3 size_{1};
};

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape ScaledShape(const Vec3& scale) const override;

    static void Fields(FieldTable<SphereCollider>& t) {
        AddCommonFields(t);
        t.Add("radius", &SphereCollider::radius_);
    }

  private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // The whole length along the axis, ends included.
    float height() const { return height_; }
    void SetHeight(float height);
    // 0 = x, 1 = y, 2 = z of the object.
    int direction() const { return direction_; }
    void SetDirection(int direction);
    ColliderShape ScaledShape(const Vec3& scale) const override;

    static void Fields(FieldTable<CapsuleCollider>& t) {
        AddCommonFields(t);
        t.Add("radius", &CapsuleCollider::radius_)
            .Add("height", &CapsuleCollider::height_)
            .Add("direction", &CapsuleCollider::direction_);
    }

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace platform
