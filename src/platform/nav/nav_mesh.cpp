#include "platform/nav/nav_mesh.h"

#include <DebugDraw.h>
#include <DetourDebugDraw.h>

#include <array>

#include "platform/nav/nav_mesh_impl.h"

namespace platform {
namespace {

Vec4 FromColor(unsigned int color) {
    return Vec4(static_cast<float>(color & 0xff), static_cast<float>((color >> 8) & 0xff),
                static_cast<float>((color >> 16) & 0xff), static_cast<float>((color >> 24) & 0xff)) /
           255.0f;
}

// Receives the library's debug drawing as lines and triangles.
class Collector : public duDebugDraw {
  public:
    explicit Collector(DebugGeometry& out) : out_(out) {}

    void depthMask(bool) override {}
    void texture(bool) override {}
    void begin(duDebugDrawPrimitives primitive, float) override {
        primitive_ = primitive;
        count_ = 0;
    }
    void vertex(const float* p, unsigned int color) override { Add(Vec3(p[0], p[1], p[2]), color); }
    void vertex(float x, float y, float z, unsigned int color) override { Add(Vec3(x, y, z), color); }
    void vertex(const float* p, unsigned int color, const float*) override {
        Add(Vec3(p[0], p[1], p[2]), color);
    }
    void vertex(float x, float y, float z, unsigned int color, float, float) override {
        Add(Vec3(x, y, z), color);
    }
    void end() override {}

  private:
    void Add(const Vec3& p, unsigned int color) {
        pending_[static_cast<size_t>(count_++)] = p;
        const Vec4 c = FromColor(color);
        if (primitive_ == DU_DRAW_LINES && count_ == 2) {
            out_.lines.push_back({pending_[0], pending_[1], c});
        } else if (primitive_ == DU_DRAW_TRIS && count_ == 3) {
            out_.triangles.push_back({pending_[0], pending_[1], pending_[2], c});
        } else if (primitive_ == DU_DRAW_QUADS && count_ == 4) {
            out_.triangles.push_back({pending_[0], pending_[1], pending_[2], c});
            out_.triangles.push_back({pending_[0], pending_[2], pending_[3], c});
        } else if (primitive_ != DU_DRAW_POINTS || count_ < 4) {
            return;
        }
        count_ = 0;
    }

    DebugGeometry& out_;
    duDebugDrawPrimitives primitive_ = DU_DRAW_POINTS;
    std::array<Vec3, 4> pending_{};
    int count_ = 0;
};

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        if (const dtMeshTile* tile = mesh.getTile(i); tile != nullptr && tile->header != nullptr) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

bool NavMesh::SamplePosition(const Vec3& point, const Vec3& reach, Vec3& onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    const dtStatus status = impl_->query->findNearestPoly(&point.x, &reach.x, &impl_->filter, &ref, nearest);
    if (dtStatusFailed(status) || ref == 0) {
        return false;
    }
    // The nearest point of a polygon that reaches into the box may itself lie outside it.
    const Vec3 found(nearest[0], nearest[1], nearest[2]);
    if (glm::any(glm::greaterThan(glm::abs(found - point), reach))) {
        return false;
    }
    onMesh = found;
    return true;
}

DebugGeometry NavMesh::DebugTriangles() const {
    DebugGeometry geometry;
    Collector collector(geometry);
    duDebugDrawNavMesh(&collector, *impl_->mesh, 0);
    return geometry;
}

}  // namespace platform
