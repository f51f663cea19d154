// Building a navigation mesh: the static geometry is sampled into a height grid, the walkable top
// surfaces are kept (minus the insides of solids and a margin of the agent's radius along walls and
// ledges), and what is left is traced into convex polygons.

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/log/log.h"
#include "platform/nav/nav_mesh_impl.h"

namespace platform {
namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxVerticesPerPolygon = 6;
constexpr int kQueryNodes = 2048;

// The library's errors go to the game's log (its warnings are about buffers it grows).
class BuildContext : public rcContext {
  public:
    BuildContext() : rcContext(true) {}

  protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) {
            log::Error("Navigation mesh: {}", std::string_view(message, static_cast<size_t>(length)));
        }
    }
};

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

float LowestUpwardFace(const NavGeometry& geometry) {
    float lowest = std::numeric_limits<float>::max();
    const float* v = geometry.vertices.data();
    for (size_t t = 0; t + 2 < geometry.triangles.size(); t += 3) {
        const float* a = &v[geometry.triangles[t] * 3];
        const float* b = &v[geometry.triangles[t + 1] * 3];
        const float* c = &v[geometry.triangles[t + 2] * 3];
        // The y of (b − a) × (c − a).
        const float up = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        if (up > 0) {
            lowest = std::min({lowest, a[1], b[1], c[1]});
        }
    }
    return lowest;
}

rcConfig ConfigFor(const NavBuildSettings& s, const NavGeometry& geometry) {
    rcConfig config{};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = s.agentMaxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    config.maxEdgeLen = static_cast<int>(12 / s.cellSize);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kMaxVerticesPerPolygon;
    config.detailSampleDist = 6 * s.cellSize;
    config.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / 3), config.bmin,
                 config.bmax);
    // Nothing below the lowest upward face can be walked on: the grid starts just under it, which
    // leaves out the bottoms of the ground and of everything standing on it. Heights are rounded up
    // to whole cells above the base; a base a hair above a whole cell keeps grid heights exact.
    config.bmin[1] =
        std::max(config.bmin[1], LowestUpwardFace(geometry) - 2 * s.cellHeight) + s.cellHeight * 1e-3f;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

// Spans whose floor lies inside a solid, from its bottom up to below its top, are not walkable.
void MarkSolidInsides(BuildContext& context, const NavGeometry& geometry, float cellHeight,
                      rcCompactHeightfield& field) {
    for (const NavGeometry::Volume& v : geometry.volumes) {
        rcMarkConvexPolyArea(&context, v.footprint.data(), static_cast<int>(v.footprint.size() / 3),
                             v.minY - cellHeight, v.maxY - cellHeight, RC_NULL_AREA, field);
    }
}

std::unique_ptr<NavMesh::Impl> ToDetour(const rcConfig& config, const NavBuildSettings& s,
                                        rcPolyMesh& polygons, rcPolyMeshDetail& detail) {
    for (int i = 0; i < polygons.npolys; ++i) {
        polygons.flags[i] = polygons.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        log::Error("Navigation mesh: the polygons do not fit into one mesh ({} polygons)", polygons.npolys);
        return nullptr;
    }
    auto impl = std::make_unique<NavMesh::Impl>();
    impl->mesh = dtAllocNavMesh();
    if (dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        log::Error("Navigation mesh: the mesh data was refused");
        return nullptr;
    }
    impl->query = dtAllocNavMeshQuery();
    impl->query->init(impl->mesh, kQueryNodes);
    impl->filter.setIncludeFlags(kWalkFlag);
    return impl;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& s) {
    if (geometry.triangles.empty()) {
        log::Error("Navigation mesh: there is no static geometry to walk on");
        return nullptr;
    }
    BuildContext context;
    const rcConfig config = ConfigFor(s, geometry);
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const int triangleCount = geometry.triangleCount();

    Heightfield solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch)) {
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices.data(), vertexCount,
                            geometry.triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, geometry.triangles.data(),
                              areas.data(), triangleCount, *solid, config.walkableClimb)) {
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield field(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *field)) {
        return nullptr;
    }
    solid.reset();
    MarkSolidInsides(context, geometry, config.ch, *field);
    // Monotone partitioning gives longer, thinner polygons than the watershed, which path
    // smoothing straightens out, at two thirds of the build time of a street stage.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *field) ||
        !rcBuildRegionsMonotone(&context, *field, 0, config.minRegionArea, config.mergeRegionArea)) {
        return nullptr;
    }
    ContourSet contours(rcAllocContourSet());
    if (!rcBuildContours(&context, *field, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return nullptr;
    }
    PolyMesh polygons(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        return nullptr;
    }
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&context, *polygons, *field, config.detailSampleDist,
                               config.detailSampleMaxError, *detail)) {
        return nullptr;
    }
    if (polygons->npolys == 0) {
        log::Error("Navigation mesh: nothing of the geometry is walkable");
        return nullptr;
    }
    std::unique_ptr<Impl> impl = ToDetour(config, s, *polygons, *detail);
    return impl ? std::make_unique<NavMesh>(std::move(impl)) : nullptr;
}

}  // namespace platform
