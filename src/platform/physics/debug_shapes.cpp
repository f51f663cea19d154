// The debug view of colliders and joints, drawn by the simulation into lists of lines.

#include "platform/physics/physics_world_impl.h"
#include "platform/physics/swing_twist_constraint.h"

namespace platform {
namespace {

// Collects the simulation's debug drawing as world-space lines. DebugShapes lends a collector to
// the world for one draw, and each drawLine call appends an opaque line to the geometry being
// returned. Swing-twist joints are then drawn through the same collector. Contact points, warnings
// and text are dropped.
class LineCollector : public btIDebugDraw {
  public:
    explicit LineCollector(DebugGeometry& out) : out_(out) {}

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        out_.lines.push_back(
            {detail::FromBullet(from), detail::FromBullet(to), Vec4(detail::FromBullet(color), 1)});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

  private:
    DebugGeometry& out_;
    int mode_ = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
};

}  // namespace

DebugGeometry PhysicsWorld::DebugShapes() {
    PrepareQuery();
    DebugGeometry geometry;
    LineCollector collector(geometry);
    impl_->world.setDebugDrawer(&collector);
    impl_->world.debugDrawWorld();
    // The collector lives on this stack frame, so the world must let go of it before the return.
    impl_->world.setDebugDrawer(nullptr);
    // The library draws its own constraints only.
    for (const auto& joint : impl_->joints) {
        // The cast gives null both for other constraint types and for a joint that has no
        // constraint yet, so both are skipped.
        if (auto* cone = dynamic_cast<detail::SwingTwistConstraint*>(joint->constraint.get())) {
            cone->DebugDraw(collector, cone->getDbgDrawSize());
        }
    }
    return geometry;
}

}  // namespace platform
