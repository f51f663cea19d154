#include "platform/nav/nav_mesh.h"

#include <DebugDraw.h>
#include <DetourDebugDraw.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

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

// Waypoints round others are tried on rings about the agent, the shortest ways first; the outer
// rings reach round a building when someone stands in the passage beside it.
constexpr std::array kWayRoundRings{0.8f, 1.4f, 2.2f, 3.5f, 5.5f, 8.0f};
constexpr int kWayRoundDirections = 16;
// How far beyond touching an agent passes others, or must have room to swerve out to; and how
// near the mesh a swerve must stay.
constexpr float kPassingMargin = 0.1f;
constexpr Vec3 kSwerveReach{0.05f, 0.5f, 0.05f};
// The short steps away tried first when no one waypoint leads round others: how long, how many.
constexpr float kFirstStep = 0.6f;
constexpr size_t kFirstStepsTried = 3;
// Kept between a waypoint and anyone standing, beyond touching.
constexpr float kWaypointClearance = 0.15f;
// How far from a ring's point its waypoint may lie (the point itself may be inside a solid).
constexpr Vec3 kWaypointReach{0.3f, 0.5f, 0.3f};
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxPathCorners = 64;

float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The point of the segment a–b nearest to p, seen from above.
Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec2 ab(b.x - a.x, b.z - a.z);
    const Vec2 ap(p.x - a.x, p.z - a.z);
    const float lengthSquared = glm::dot(ab, ab);
    const float t = lengthSquared > 0 ? std::clamp(glm::dot(ap, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return a + t * (b - a);
}

// The mesh's point nearest to `point` within `reach`, and its polygon.
bool Nearest(const NavMesh::Impl& mesh, const Vec3& point, const Vec3& reach, dtPolyRef& ref, Vec3& onMesh) {
    float nearest[3];
    ref = 0;
    const dtStatus status = mesh.query->findNearestPoly(&point.x, &reach.x, &mesh.filter, &ref, nearest);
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

// Straight paths over the mesh, as the points where they turn.
class StraightPath {
  public:
    explicit StraightPath(const NavMesh::Impl& mesh) : mesh_(mesh) {}

    // The path between two points of the mesh over the polygons `filter` lets through; false when
    // there is none, or when it must reach `to` and cannot.
    bool Find(dtPolyRef fromRef, const Vec3& from, dtPolyRef toRef, const Vec3& to, bool mustReach,
              const dtQueryFilter& filter) {
        int polygonCount = 0;
        const dtStatus status = mesh_.query->findPath(fromRef, toRef, &from.x, &to.x, &filter,
                                                      polygons_.data(), &polygonCount, kMaxPathPolygons);
        if (dtStatusFailed(status) || polygonCount == 0) {
            return false;
        }
        Vec3 end = to;
        if (polygons_[static_cast<size_t>(polygonCount - 1)] != toRef) {
            if (mustReach) {
                return false;
            }
            float nearest[3];
            mesh_.query->closestPointOnPoly(polygons_[static_cast<size_t>(polygonCount - 1)], &to.x, nearest,
                                            nullptr);
            end = Vec3(nearest[0], nearest[1], nearest[2]);
        }
        std::array<float, kMaxPathCorners * 3> corners;
        int cornerCount = 0;
        mesh_.query->findStraightPath(&from.x, &end.x, polygons_.data(), polygonCount, corners.data(),
                                      nullptr, nullptr, &cornerCount, kMaxPathCorners);
        points_.clear();
        for (int i = 0; i < cornerCount; ++i) {
            points_.emplace_back(corners[static_cast<size_t>(i * 3)], corners[static_cast<size_t>(i * 3 + 1)],
                                 corners[static_cast<size_t>(i * 3 + 2)]);
        }
        return !points_.empty();
    }

    std::span<const Vec3> points() const { return points_; }
    float length() const {
        float length = 0;
        for (size_t i = 1; i < points_.size(); ++i) {
            length += FlatDistance(points_[i - 1], points_[i]);
        }
        return length;
    }

  private:
    const NavMesh::Impl& mesh_;
    std::array<dtPolyRef, kMaxPathPolygons> polygons_{};
    std::vector<Vec3> points_;
};

// Whether an agent of `radius` walking from a to b, passing `disc` nearer than `clear`, can swerve
// out to that distance on the side it passes, on the mesh and clear of the others. Passing near
// the disc's middle it cannot: steering might take it round either side.
bool RoomToSwerve(const NavMesh::Impl& mesh, const Vec3& a, const Vec3& b, const NavMesh::Disc& disc,
                  float clear, float radius, std::span<const NavMesh::Disc> discs) {
    const Vec3 passing = ClosestOnSegment(disc.center, a, b);
    const float distance = FlatDistance(passing, disc.center);
    if (distance < clear / 2) {
        return false;
    }
    // The stretch of the walk beside the disc, moved out sideways.
    const Vec3 out = (passing - disc.center) * ((clear - distance) / distance);
    const float length = FlatDistance(a, b);
    const float t = FlatDistance(a, passing) / length;
    const float window = clear / length;
    const Vec3 start = a + std::max(0.0f, t - window) * (b - a) + Vec3(out.x, 0, out.z);
    const Vec3 end = a + std::min(1.0f, t + window) * (b - a) + Vec3(out.x, 0, out.z);
    if (std::any_of(discs.begin(), discs.end(), [&](const NavMesh::Disc& other) {
            return &other != &disc && FlatDistance(ClosestOnSegment(other.center, start, end), other.center) <
                                          radius + other.radius;
        })) {
        return false;
    }
    dtPolyRef ref = 0;
    Vec3 onMesh;
    float hit = 0;
    float normal[3];
    int count = 0;
    return Nearest(mesh, start, kSwerveReach, ref, onMesh) &&
           dtStatusSucceed(
               mesh.query->raycast(ref, &start.x, &end.x, &mesh.filter, &hit, normal, nullptr, &count, 0)) &&
           hit >= 1;
}

// Whether an agent of `radius` walking along `path` keeps clear of every disc but those holding
// the path's end: it passes each a little further off than touching, or has room to swerve out
// that far (so that steering takes it by). It may start nearer a disc (pressed against someone)
// as long as its first stretch goes no nearer.
bool KeepsClear(const NavMesh::Impl& mesh, std::span<const Vec3> path, float radius,
                std::span<const NavMesh::Disc> discs) {
    constexpr float kTolerance = 1e-3f;
    for (const NavMesh::Disc& disc : discs) {
        const float touching = radius + disc.radius;
        if (FlatDistance(path.back(), disc.center) < touching) {
            continue;
        }
        const float clear = touching + kPassingMargin;
        const float fromStart = FlatDistance(path.front(), disc.center) - kTolerance;
        for (size_t i = 1; i < path.size(); ++i) {
            const float distance =
                FlatDistance(ClosestOnSegment(disc.center, path[i - 1], path[i]), disc.center);
            if (distance < clear && !(i == 1 && fromStart < touching && distance >= fromStart) &&
                !RoomToSwerve(mesh, path[i - 1], path[i], disc, clear, radius, discs)) {
                return false;
            }
        }
    }
    return true;
}

// While it lives, the polygons under the discs' centres (but the one at `to`) are closed to searches
// with its filter: when someone stands in a passage that is a polygon of its own, the way round
// leads past other buildings.
class ClosedUnderDiscs {
  public:
    ClosedUnderDiscs(const NavMesh::Impl& mesh, std::span<const NavMesh::Disc> discs, dtPolyRef toRef)
        : mesh_(mesh), filter_(mesh.filter) {
        // The builder flags walkable polygons 1; this flag is never set otherwise.
        constexpr unsigned short kClosedFlag = 0x8000;
        filter_.setExcludeFlags(kClosedFlag);
        for (const NavMesh::Disc& disc : discs) {
            dtPolyRef ref = 0;
            Vec3 onMesh;
            unsigned short flags = 0;
            if (Nearest(mesh, disc.center, kWaypointReach, ref, onMesh) && ref != toRef &&
                dtStatusSucceed(mesh.mesh->getPolyFlags(ref, &flags)) && (flags & kClosedFlag) == 0) {
                mesh.mesh->setPolyFlags(ref, flags | kClosedFlag);
                closed_.push_back({ref, flags});
            }
        }
    }
    ~ClosedUnderDiscs() {
        for (const auto& [ref, flags] : closed_) {
            mesh_.mesh->setPolyFlags(ref, flags);
        }
    }
    ClosedUnderDiscs(const ClosedUnderDiscs&) = delete;
    ClosedUnderDiscs& operator=(const ClosedUnderDiscs&) = delete;

    bool any() const { return !closed_.empty(); }
    const dtQueryFilter& filter() const { return filter_; }
    bool Closed(dtPolyRef ref) const {
        return std::any_of(closed_.begin(), closed_.end(), [&](const auto& c) { return c.first == ref; });
    }

  private:
    const NavMesh::Impl& mesh_;
    dtQueryFilter filter_;
    std::vector<std::pair<dtPolyRef, unsigned short>> closed_;
};

// The search of NavMesh::FindWayRound.
class WayRound {
  public:
    WayRound(const NavMesh::Impl& mesh, float radius, std::span<const NavMesh::Disc> discs)
        : mesh_(mesh), radius_(radius), discs_(discs), path_(mesh) {}

    // Whether `point` is near a place of the mesh (`ref`, `onMesh`) clear of the discs and not in
    // `closed` (when given), which the agent at `from` can walk to keeping clear of them.
    bool Reachable(dtPolyRef fromRef, const Vec3& from, const Vec3& point, const ClosedUnderDiscs* closed,
                   dtPolyRef& ref, Vec3& onMesh) {
        return Nearest(mesh_, point, kWaypointReach, ref, onMesh) &&
               (closed == nullptr || !closed->Closed(ref)) &&
               std::none_of(discs_.begin(), discs_.end(),
                            [&](const NavMesh::Disc& d) {
                                return FlatDistance(onMesh, d.center) <
                                       radius_ + d.radius + kWaypointClearance;
                            }) &&
               path_.Find(fromRef, from, ref, onMesh, true, mesh_.filter) &&
               KeepsClear(mesh_, path_.points(), radius_, discs_);
    }

    // The shortest route from `from` through a waypoint on the rings about it and on along the path
    // from there to `to` (all the way, keeping out of the polygons `closed` holds, if given; or as
    // near as the mesh goes): the waypoint and that path's corners.
    bool Find(dtPolyRef fromRef, const Vec3& from, dtPolyRef toRef, const Vec3& to,
              const ClosedUnderDiscs* closed, std::vector<Vec3>& route) {
        std::vector<Vec3> waypoints;
        for (size_t ring = 0; ring < kWayRoundRings.size(); ++ring) {
            for (int i = 0; i < kWayRoundDirections; ++i) {
                // Every other ring is turned by half a step, so that together they look every way.
                const float angle = (static_cast<float>(i) + 0.5f * static_cast<float>(ring % 2)) * 2 *
                                    std::numbers::pi_v<float> / kWayRoundDirections;
                waypoints.push_back(from + kWayRoundRings[ring] * Vec3(std::cos(angle), 0, std::sin(angle)));
            }
        }
        const auto shortest = [&](const Vec3& p) { return FlatDistance(from, p) + FlatDistance(p, to); };
        std::sort(waypoints.begin(), waypoints.end(),
                  [&](const Vec3& a, const Vec3& b) { return shortest(a) < shortest(b); });

        const dtQueryFilter& onward = closed != nullptr ? closed->filter() : mesh_.filter;
        float best = std::numeric_limits<float>::infinity();
        for (const Vec3& point : waypoints) {
            if (shortest(point) >= best) {
                break;
            }
            dtPolyRef ref = 0;
            Vec3 waypoint;
            if (!Reachable(fromRef, from, point, closed, ref, waypoint)) {
                continue;
            }
            const float there = path_.length();
            if (there + FlatDistance(waypoint, to) >= best ||
                !path_.Find(ref, waypoint, toRef, to, closed != nullptr, onward) ||
                !KeepsClear(mesh_, path_.points(), radius_, discs_)) {
                continue;
            }
            best = there + path_.length();
            // On through the corners of the path from there: a search of the agent's own from the
            // waypoint could well lead back past the others.
            const std::span<const Vec3> corners = path_.points();
            route.assign({waypoint});
            route.insert(route.end(), corners.begin() + 1, corners.end() - (corners.size() > 1 ? 1 : 0));
        }
        return best < std::numeric_limits<float>::infinity();
    }

  private:
    const NavMesh::Impl& mesh_;
    float radius_;
    std::span<const NavMesh::Disc> discs_;
    StraightPath path_;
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
    return Nearest(*impl_, point, reach, ref, onMesh);
}

bool NavMesh::FindWayRound(const Vec3& from, float radius, const Vec3& to, std::span<const Disc> discs,
                           std::vector<Vec3>& route) const {
    dtPolyRef fromRef = 0;
    dtPolyRef toRef = 0;
    Vec3 start;
    Vec3 end;
    if (!Nearest(*impl_, from, kWaypointReach, fromRef, start) ||
        !Nearest(*impl_, to, kWaypointReach, toRef, end)) {
        return false;
    }
    WayRound way(*impl_, radius, discs);
    if (way.Find(fromRef, start, toRef, end, nullptr, route)) {
        return true;
    }
    if (const ClosedUnderDiscs closed(*impl_, discs, toRef);
        closed.any() && way.Find(fromRef, start, toRef, end, &closed, route)) {
        return true;
    }
    // Pressed against others, no one waypoint may lead round them: a short step away first, the
    // steps that leave the most room tried first.
    struct Step {
        dtPolyRef ref;
        Vec3 point;
        float room;
    };
    std::vector<Step> steps;
    for (int i = 0; i < kWayRoundDirections; ++i) {
        const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / kWayRoundDirections;
        Step step{0, Vec3(0), std::numeric_limits<float>::infinity()};
        if (way.Reachable(fromRef, start, start + kFirstStep * Vec3(std::cos(angle), 0, std::sin(angle)),
                          nullptr, step.ref, step.point)) {
            for (const Disc& d : discs) {
                step.room = std::min(step.room, FlatDistance(step.point, d.center) - d.radius);
            }
            steps.push_back(step);
        }
    }
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.room > b.room; });
    for (size_t i = 0; i < std::min(steps.size(), kFirstStepsTried); ++i) {
        if (way.Find(steps[i].ref, steps[i].point, toRef, end, nullptr, route)) {
            route.insert(route.begin(), steps[i].point);
            return true;
        }
    }
    return false;
}

DebugGeometry NavMesh::DebugTriangles() const {
    DebugGeometry geometry;
    Collector collector(geometry);
    duDebugDrawNavMesh(&collector, *impl_->mesh, 0);
    return geometry;
}

}  // namespace platform
