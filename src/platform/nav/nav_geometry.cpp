/*
 * Turns the static colliders of a scene tree into triangles and blocked volumes for a navigation
 * mesh. CollectStaticGeometry walks the tree depth first and passes each collider that qualifies
 * to AddSolidBox as an oriented box. Every box is appended to the same arrays, so its indices
 * continue from the vertices already there.
 */
#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <array>

#include "platform/physics/collider.h"

namespace platform {
namespace {

// Positive when o, a, b turn counter-clockwise, zero when they lie on a line: (0,0), (1,0), (1,1)
// gives 1.
float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of points in the plane (monotone chain), counter-clockwise.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(2 * points.size());
    size_t k = 0;
    for (const Vec2& p : points) {
        // Popping on zero as well removes points on a straight edge and duplicates. The eight
        // corners of an unrotated box fall on four points seen from above, and four remain.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) {
            --k;
        }
        hull[k++] = p;
    }
    // The way back builds the other side of the hull. The bound `lower` keeps it from popping
    // points of the first chain. The list must hold at least one point.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The last point repeats the first, so it is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

void Collect(const SceneObject& object, NavGeometry& geometry) {
    if (!object.activeInHierarchy()) {
        return;
    }
    for (const Collider* collider : object.GetComponents<Collider>()) {
        if (!collider->enabled() || collider->isTrigger() || collider->attachedRigidbody() != nullptr) {
            continue;
        }
        const PlacedShape placed = collider->Placed();
        // The box keeps the shape's own rotation, so a turned collider is not widened to the world
        // axes.
        geometry.AddSolidBox(placed.position, placed.rotation, placed.shape.BoundingHalfExtents());
    }
    for (int i = 0; i < object.childCount(); ++i) {
        Collect(*object.child(i), geometry);
    }
}

}  // namespace

void NavGeometry::AddSolidBox(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    // The axes already carry the half extents, so the center plus or minus one of them is the
    // middle of a face.
    const std::array<Vec3, 3> axes{rotation * (axis::Right * halfExtents.x),
                                   rotation * (axis::Up * halfExtents.y),
                                   rotation * (axis::Forward * halfExtents.z)};
    const auto addVertex = [&](const Vec3& v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        return static_cast<int>(vertices.size() / 3 - 1);
    };
    // Each face from its outward normal n and two edges u, v with u × v along n, so that the
    // triangles (−u−v, u−v, u+v) and (−u−v, u+v, −u+v) face outwards.
    for (int i = 0; i < 3; ++i) {
        for (float sign : {1.0f, -1.0f}) {
            const Vec3 n = axes[static_cast<size_t>(i)] * sign;
            Vec3 u = axes[static_cast<size_t>((i + 1) % 3)];
            Vec3 v = axes[static_cast<size_t>((i + 2) % 3)];
            if (sign < 0) {
                // Reversing the normal reverses the winding needed, and swapping the edges turns u
                // × v around with it.
                std::swap(u, v);
            }
            const Vec3 c = center + n;
            const int a = addVertex(c - u - v);
            const int b = addVertex(c + u - v);
            const int d = addVertex(c + u + v);
            const int e = addVertex(c - u + v);
            triangles.insert(triangles.end(), {a, b, d, a, d, e});
        }
    }
    std::vector<Vec2> corners;
    // The range starts at the center's height, which lies between the corners, and the loop widens
    // it both ways.
    Volume volume{{}, center.y, center.y};
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f}) {
                const Vec3 corner = center + axes[0] * x + axes[1] * y + axes[2] * z;
                corners.emplace_back(corner.x, corner.z);
                volume.minY = std::min(volume.minY, corner.y);
                volume.maxY = std::max(volume.maxY, corner.y);
            }
        }
    }
    for (const Vec2& p : ConvexHull(std::move(corners))) {
        // The outline's second coordinate is world z, so it goes into the third place.
        volume.footprint.insert(volume.footprint.end(), {p.x, 0, p.y});
    }
    volumes.push_back(std::move(volume));
}

NavGeometry CollectStaticGeometry(const SceneObject& root) {
    NavGeometry geometry;
    Collect(root, geometry);
    return geometry;
}

}  // namespace platform
