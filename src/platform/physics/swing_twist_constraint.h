#pragma once

// The simulation's constraint behind ConeTwistJoint. Only the physics sources include this.

#include <btBulletDynamicsCommon.h>

namespace platform::detail {

// A ball joint between two bodies whose frames (x the twist axis, y and z the two swing axes)
// coincide at rest. The swing (how far the first body's x axis turns away from the second's) keeps
// inside an elliptic cone of half-angles swing1 about the second body's y and swing2 about its z;
// the twist of the first body about its own x axis keeps within ±twist. The twist is pushed back
// about the axis halfway between the two x axes, so the limit stays sound for swings of 90° and
// more (the library's own cone-twist constraint pushes about the second body's axis, which turns a
// twist correction into a swing at wide angles and makes a wide-limbed ragdoll fling itself about).
class SwingTwistConstraint : public btTypedConstraint {
  public:
    // Frames in each body's centre-of-mass frame; limits in radians.
    SwingTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                         const btTransform& frameInB, btScalar swing1, btScalar swing2, btScalar twist);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    // The joint has no tunable parameters of its own; the world's error reduction applies.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

    // Both frames and the swing cone, for a debug view.
    void DebugDraw(btIDebugDraw& draw, btScalar size) const;

  private:
    // A limit the bodies have passed: the axis about which the first body's turn relative to the
    // second takes it further past the limit, and how far past it is.
    struct Violation {
        bool active = false;
        btVector3 axis{0, 0, 0};
        btScalar excess = 0;
    };
    void Measure();
    void AddAngularRow(btConstraintInfo2& info, int row, const Violation& v) const;

    btTransform frameInA_;
    btTransform frameInB_;
    btScalar swing1_;
    btScalar swing2_;
    btScalar twist_;
    Violation swing_;
    Violation twistLimit_;
};

}  // namespace platform::detail
