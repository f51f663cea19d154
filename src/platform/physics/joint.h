#pragma once

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointRecord;
}

// Holds the rigid body on this object to a connected body (or, without one, to the world) at an
// anchor. Its rest pose is the pose of the two objects when the joint is created or when its
// connected body, anchor or axes are set; limits are measured from that pose. When the connected
// body is destroyed the joint holds to the world where it then is. Joined bodies do not collide
// with each other unless enableCollision is set.
class Joint : public Component {
  public:
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    // In this object's local space.
    const Vec3& anchor() const { return anchor_; }
    void SetAnchor(const Vec3& anchor);
    // The main axis in this object's local space: the hinge's axis, the cone's twist axis.
    const Vec3& axis() const { return axis_; }
    void SetAxis(const Vec3& axis);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    // The joint's frame in this object's unscaled frame and in the connected object's (or the
    // world's): fixed at the rest pose.
    struct Frames {
        Vec3 ownPosition{0};
        Quat ownRotation{kIdentity};
        Vec3 otherPosition{0};
        Quat otherRotation{kIdentity};
        bool onConnectedBody = false;  // the other frame is the connected body's, not the world's
    };
    const Frames& frames() const { return frames_; }

  protected:
    Joint() = default;

    template <class T>
    static void AddCommonFields(FieldTable<T>& t) {
        t.Add("connectedBody", static_cast<Ref<Rigidbody> T::*>(&Joint::connectedBody_))
            .Add("anchor", static_cast<Vec3 T::*>(&Joint::anchor_))
            .Add("axis", static_cast<Vec3 T::*>(&Joint::axis_))
            .Add("enableCollision", static_cast<bool T::*>(&Joint::enableCollision_));
    }
    // The second axis of the joint's frame, in this object's local space.
    virtual Vec3 secondaryAxis() const { return axis::Up; }
    // Derived setters call these: limits changed; the frame itself changed.
    void LimitsChanged();
    void CaptureRestPose();

    void OnCreated() override;
    void OnDestroyed() override;

  private:
    friend class PhysicsWorld;

    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{0};
    Vec3 axis_{1, 0, 0};
    bool enableCollision_ = false;
    Frames frames_;
    PhysicsWorld* world_ = nullptr;
    detail::JointRecord* record_ = nullptr;
};

// Turns about one axis, optionally between two angles (degrees, positive turning the body's forward
// towards its down when the axis points right).
class HingeJoint : public Joint {
  public:
    bool useLimits() const { return useLimits_; }
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }
    void SetLimits(bool use, float minAngle, float maxAngle);

    static void Fields(FieldTable<HingeJoint>& t) {
        AddCommonFields(t);
        t.Add("useLimits", &HingeJoint::useLimits_)
            .Add("minAngle", &HingeJoint::minAngle_)
            .Add("maxAngle", &HingeJoint::maxAngle_);
    }

  private:
    bool useLimits_ = false;
    float minAngle_ = 0;
    float maxAngle_ = 0;
};

// A ball joint whose swing keeps within an elliptic cone, of half-angles swingLimit1 about
// swingAxis and swingLimit2 about the axis at right angles to both, and whose twist about its own
// main axis keeps within ±twistLimit (degrees). Wide limits (a shoulder's 110°) hold as well as
// narrow ones.
class ConeTwistJoint : public Joint {
  public:
    const Vec3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vec3& axis);
    float twistLimit() const { return twistLimit_; }
    float swingLimit1() const { return swingLimit1_; }
    float swingLimit2() const { return swingLimit2_; }
    void SetLimits(float twist, float swing1, float swing2);

    static void Fields(FieldTable<ConeTwistJoint>& t) {
        AddCommonFields(t);
        t.Add("swingAxis", &ConeTwistJoint::swingAxis_)
            .Add("twistLimit", &ConeTwistJoint::twistLimit_)
            .Add("swingLimit1", &ConeTwistJoint::swingLimit1_)
            .Add("swingLimit2", &ConeTwistJoint::swingLimit2_);
    }

  protected:
    Vec3 secondaryAxis() const override { return swingAxis_; }

  private:
    Vec3 swingAxis_{0, 1, 0};
    float twistLimit_ = 20;
    float swingLimit1_ = 45;
    float swingLimit2_ = 45;
};

}  // namespace platform
