#pragma once

#include "platform/math/math.h"

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and their world values.
// The hierarchy itself lives in SceneObject; a transform reaches its parent through its object.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& sceneObject() const { return owner_; }
    Transform* parent() const;
    // Re-parents the object; with `keepWorldPose` its world position, rotation and scale stay as they were.
    void SetParent(Transform* parent, bool keepWorldPose = true);

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r); }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = FromEuler(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    // The world scale, exact for uniform or axis-aligned scaling.
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }

    Vec3 forward() const { return rotation() * axis::Forward; }
    Vec3 right() const { return rotation() * axis::Right; }
    Vec3 up() const { return rotation() * axis::Up; }
    // Turns the object by the shortest arc from world up so that its up axis points along `direction`.
    void SetUp(const Vec3& direction) { SetRotation(FromToRotation(axis::Up, direction)); }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = axis::Up);

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
    Vec3 InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }

  private:
    SceneObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{kIdentity};
    Vec3 localScale_{1};
};

}  // namespace platform
