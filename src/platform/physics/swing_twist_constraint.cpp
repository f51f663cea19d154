#include "platform/physics/swing_twist_constraint.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {
namespace {

// Limits are kept above this (radians), so that the swing cone always has a size.
constexpr btScalar kNarrowest = 1e-3f;
// Axes closer than this (the sine of their angle) count as parallel.
constexpr btScalar kParallel = 1e-6f;
constexpr int kDebugSegments = 16;

}  // namespace

SwingTwistConstraint::SwingTwistConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameInA,
                                           const btTransform& frameInB, btScalar swing1, btScalar swing2,
                                           btScalar twist)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b),
      frameInA_(frameInA),
      frameInB_(frameInB),
      swing1_(std::clamp(swing1, kNarrowest, SIMD_PI)),
      swing2_(std::clamp(swing2, kNarrowest, SIMD_PI)),
      twist_(std::max(twist, btScalar(0))) {}

void SwingTwistConstraint::Measure() {
    const btTransform a = m_rbA.getCenterOfMassTransform() * frameInA_;
    const btTransform b = m_rbB.getCenterOfMassTransform() * frameInB_;
    const btVector3 twistA = a.getBasis().getColumn(0);
    const btVector3 twistB = b.getBasis().getColumn(0);

    // The swing: the turn that takes the second body's x axis onto the first's.
    swing_ = {};
    const btVector3 across = twistB.cross(twistA);
    const btScalar sine = across.length();
    const btScalar cosine = twistB.dot(twistA);
    if (sine > kParallel || cosine < 0) {
        const btVector3 axis = sine > kParallel ? across / sine : b.getBasis().getColumn(1);
        const btScalar angle = std::atan2(sine, cosine);
        // The cone's half-angle in the direction of this swing, on the ellipse of the two limits.
        const btScalar about1 = axis.dot(b.getBasis().getColumn(1)) / swing1_;
        const btScalar about2 = axis.dot(b.getBasis().getColumn(2)) / swing2_;
        const btScalar limit = 1 / std::sqrt(about1 * about1 + about2 * about2);
        if (angle > limit) {
            swing_ = {true, axis, angle - limit};
        }
    }

    // The twist: the turn of the first body about its own x axis that is left once the swing is
    // taken out.
    twistLimit_ = {};
    const btQuaternion relative = b.getRotation().inverse() * a.getRotation();
    btScalar twist = 2 * std::atan2(relative.x(), relative.w());
    if (twist > SIMD_PI) {
        twist -= SIMD_2_PI;
    } else if (twist < -SIMD_PI) {
        twist += SIMD_2_PI;
    }
    if (std::abs(twist) > twist_) {
        const btVector3 halfway = (twistA + twistB).normalized();
        twistLimit_ = {true, twist > 0 ? halfway : -halfway, std::abs(twist) - twist_};
    }
}

void SwingTwistConstraint::getInfo1(btConstraintInfo1* info) {
    Measure();
    info->m_numConstraintRows = 3 + (swing_.active ? 1 : 0) + (twistLimit_.active ? 1 : 0);
    info->nub = 3;
}

void SwingTwistConstraint::getInfo2(btConstraintInfo2* info) {
    const btTransform& a = m_rbA.getCenterOfMassTransform();
    const btTransform& b = m_rbB.getCenterOfMassTransform();
    // The anchor: both frames' origins meet.
    const btVector3 armA = a.getBasis() * frameInA_.getOrigin();
    const btVector3 armB = b.getBasis() * frameInB_.getOrigin();
    const int skip = info->rowskip;
    for (int i = 0; i < 3; ++i) {
        info->m_J1linearAxis[i * skip + i] = 1;
        info->m_J2linearAxis[i * skip + i] = -1;
    }
    btVector3* angularA = reinterpret_cast<btVector3*>(info->m_J1angularAxis);
    (-armA).getSkewSymmetricMatrix(angularA, reinterpret_cast<btVector3*>(info->m_J1angularAxis + skip),
                                   reinterpret_cast<btVector3*>(info->m_J1angularAxis + 2 * skip));
    armB.getSkewSymmetricMatrix(reinterpret_cast<btVector3*>(info->m_J2angularAxis),
                                reinterpret_cast<btVector3*>(info->m_J2angularAxis + skip),
                                reinterpret_cast<btVector3*>(info->m_J2angularAxis + 2 * skip));
    const btScalar k = info->fps * info->erp;
    const btVector3 gap = (b.getOrigin() + armB) - (a.getOrigin() + armA);
    for (int i = 0; i < 3; ++i) {
        info->m_constraintError[i * skip] = k * gap[i];
        info->m_lowerLimit[i * skip] = -SIMD_INFINITY;
        info->m_upperLimit[i * skip] = SIMD_INFINITY;
    }
    int row = 3;
    for (const Violation* v : {&swing_, &twistLimit_}) {
        if (v->active) {
            AddAngularRow(*info, row++, *v);
        }
    }
}

void SwingTwistConstraint::AddAngularRow(btConstraintInfo2& info, int row, const Violation& v) const {
    // The first body's turn about the axis, relative to the second, may only shrink: its rate is
    // pushed up to the share of the excess that the error reduction closes in one step.
    const int at = row * info.rowskip;
    for (int i = 0; i < 3; ++i) {
        info.m_J1angularAxis[at + i] = -v.axis[i];
        info.m_J2angularAxis[at + i] = v.axis[i];
    }
    info.m_constraintError[at] = info.fps * info.erp * v.excess;
    info.m_lowerLimit[at] = 0;
    info.m_upperLimit[at] = SIMD_INFINITY;
}

void SwingTwistConstraint::DebugDraw(btIDebugDraw& draw, btScalar size) const {
    const btTransform a = m_rbA.getCenterOfMassTransform() * frameInA_;
    const btTransform b = m_rbB.getCenterOfMassTransform() * frameInB_;
    draw.drawTransform(a, size);
    draw.drawTransform(b, size);
    // The cone's rim about the second body's x axis.
    const btVector3 colour(0, 0, 0);
    btVector3 previous;
    for (int i = 0; i <= kDebugSegments; ++i) {
        const btScalar around = SIMD_2_PI * static_cast<btScalar>(i) / kDebugSegments;
        const btScalar about1 = std::cos(around) / swing1_;
        const btScalar about2 = std::sin(around) / swing2_;
        const btScalar limit = 1 / std::sqrt(about1 * about1 + about2 * about2);
        const btVector3 axis(0, std::cos(around), std::sin(around));
        const btVector3 rim =
            b * quatRotate(btQuaternion(axis, std::min(limit, SIMD_PI)), btVector3(size, 0, 0));
        if (i > 0) {
            draw.drawLine(previous, rim, colour);
        }
        previous = rim;
    }
}

}  // namespace platform::detail
