// The navigation layer beside the navigation library doing the same work on its own:
//  - a crowd update of 50 agents walking the largest street stage;
//  - building the navigation mesh of that stage (the wrapper collects the stage's colliders and
//    clears the insides of solids; the raw build runs the library's steps on the same triangles).
// And, with no counterpart in the library, the search of a blocked agent for a way round those in
// its way: one person standing in the street, or a row of them filling the gap between two
// buildings (the way round leads through the next gap).

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_stage.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_impl.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/nav_world.h"

namespace {

using platform::Vec3;

constexpr int kAgents = 50;
constexpr float kFrame = 1.0f / 60.0f;

// There are 60 street spots, and 7 and 13 share no factor with 60: on the same trip number the 50
// agents head for 50 different spots, and one agent sees all 60 before a repeat. Agent 0 goes
// first to spot 23, at x -15.5 and z -9, then to spot 36. Both crowds take their goals from here.
Vec3 Destination(int agent, int trip) {
    return bench::StreetSpot((agent * 7 + trip * 13 + 23) % 60);
}

// The runtime is declared first because the root is created in its scene, and the surface on that
// root.
struct Stage {
    platform::Runtime runtime;
    platform::SceneObject* root = runtime.scene().CreateObject("Stage");
    platform::NavMeshSurface* surface = root->AddComponent<platform::NavMeshSurface>();

    Stage() { bench::AddStage(*root); }
};

// A crowd of the library's own, on the same mesh, with the agents' settings.
class RawCrowd {
  public:
    // Keeps a reference into the mesh, so the mesh must outlive the crowd. The agents join an
    // empty crowd in order, which gives agent i the index i that Send and Update use; this needs
    // kMaxAgents to be at least kAgents. trips_ is filled before this body runs, so Send can
    // already read it.
    explicit RawCrowd(const platform::NavMesh& mesh) : mesh_(mesh.impl()), crowd_(dtAllocCrowd()) {
        crowd_->init(platform::NavWorld::kMaxAgents, platform::NavWorld::kMaxAgentRadius, mesh_.mesh);
        dtCrowdAgentParams p{};
        p.radius = 0.3f;
        p.height = 1.8f;
        p.maxAcceleration = 8;
        p.maxSpeed = 1.5f;
        p.collisionQueryRange = p.radius * 12;
        p.pathOptimizationRange = p.radius * 30;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE;
        for (int i = 0; i < kAgents; ++i) {
            const Vec3 at = bench::StreetSpot(i);
            crowd_->addAgent(&at.x, &p);
            Send(i);
        }
    }
    ~RawCrowd() { dtFreeCrowd(crowd_); }

    void Update() {
        crowd_->update(kFrame, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* a = crowd_->getAgent(i);
            // Arrival means within 0.05 of the goal on the ground plane, height left out; both
            // sides are squared to spare a root.
            if (dtVdist2DSqr(a->npos, a->targetPos) < 0.05f * 0.05f) {
                ++trips_[static_cast<size_t>(i)];
                Send(i);
            }
        }
    }

  private:
    // A street spot need not lie exactly on the mesh, so the goal becomes the nearest point of a
    // polygon within 5 sideways and 1.8 up or down. The crowd wants that polygon's reference
    // together with the point.
    void Send(int i) {
        const Vec3 to = Destination(i, trips_[static_cast<size_t>(i)]);
        const float reach[3] = {5, 1.8f, 5};
        dtPolyRef ref = 0;
        float nearest[3];
        mesh_.query->findNearestPoly(&to.x, reach, &mesh_.filter, &ref, nearest);
        crowd_->requestMoveTarget(i, ref, nearest);
    }

    const platform::NavMesh::Impl& mesh_;
    dtCrowd* crowd_;
    std::vector<int> trips_ = std::vector<int>(kAgents, 0);
};

void BM_CrowdUpdateOf50Agents(benchmark::State& state) {
    Stage stage;
    std::vector<platform::NavMeshAgent*> agents;
    std::vector<int> trips(kAgents, 0);
    for (int i = 0; i < kAgents; ++i) {
        platform::SceneObject* o = stage.runtime.scene().CreateObject("Walker", stage.root);
        o->transform().SetPosition(bench::StreetSpot(i));
        agents.push_back(o->AddComponent<platform::NavMeshAgent>());
        agents.back()->SetSpeed(1.5f);
        agents.back()->SetDestination(Destination(i, 0));
    }
    platform::NavWorld& world = platform::NavWorld::Get();
    // One update before the clock starts keeps first-time work out of the figures; the raw crowd
    // gets the same below.
    world.Update(kFrame);
    bench::Stopwatch wrapper;
    wrapper.Time([&] {
        for (auto _ : state) {
            world.Update(kFrame);
            for (int i = 0; i < kAgents; ++i) {
                if (agents[static_cast<size_t>(i)]->reachedEndOfPath()) {
                    agents[static_cast<size_t>(i)]->SetDestination(
                        Destination(i, ++trips[static_cast<size_t>(i)]));
                }
            }
        }
    });
    RawCrowd crowd(*world.mesh());
    crowd.Update();
    bench::Stopwatch raw;
    raw.Time([&] {
        // Runs as many updates as the wrapper's finished loop did, so ReportBeside can divide both
        // times by one count. The benchmark's own time covers the wrapper alone.
        for (int64_t i = 0; i < state.iterations(); ++i) {
            crowd.Update();
        }
    });
    bench::ReportBeside(state, wrapper, raw);
}
BENCHMARK(BM_CrowdUpdateOf50Agents)->Unit(benchmark::kMicrosecond);

// The library's own steps, as its documentation lays them out, with the same settings; returns
// the polygon count.
int RawBuild(const platform::NavGeometry& g) {
    const platform::NavBuildSettings s;
    const int nv = static_cast<int>(g.vertices.size() / 3);
    const int nt = g.triangleCount();
    int polygons = 0;
    {
        rcContext context(false);
        rcConfig c{};
        c.cs = s.cellSize;
        c.ch = s.cellHeight;
        c.walkableSlopeAngle = s.agentMaxSlope;
        // The library counts in whole cells. Height and radius round up and climb rounds down, so
        // rounding errs towards less walkable ground.
        c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
        c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
        c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
        c.maxEdgeLen = static_cast<int>(12 / c.cs);
        c.maxSimplificationError = 1.3f;
        c.minRegionArea = 64;
        c.mergeRegionArea = 400;
        c.maxVertsPerPoly = 6;
        c.detailSampleDist = 6 * c.cs;
        c.detailSampleMaxError = c.ch;
        rcCalcBounds(g.vertices.data(), nv, c.bmin, c.bmax);
        rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
        rcHeightfield* hf = rcAllocHeightfield();
        rcCreateHeightfield(&context, *hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch);
        // Zero means not walkable; the marking below writes only the triangles that are flat
        // enough, so the rest must start at zero.
        std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
        rcMarkWalkableTriangles(&context, c.walkableSlopeAngle, g.vertices.data(), nv, g.triangles.data(), nt,
                                areas.data());
        rcRasterizeTriangles(&context, g.vertices.data(), nv, g.triangles.data(), areas.data(), nt, *hf,
                             c.walkableClimb);
        // The filters change which spans count as walkable, so they run before the compact field,
        // which takes over only walkable spans.
        rcFilterLowHangingWalkableObstacles(&context, c.walkableClimb, *hf);
        rcFilterLedgeSpans(&context, c.walkableHeight, c.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *hf);
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *hf, *chf);
        rcFreeHeightField(hf);
        // Pulls the walkable area back from walls and edges by the agent's radius, so a path for
        // its centre keeps its body clear. It comes before the regions, which are made from what
        // remains.
        rcErodeWalkableArea(&context, c.walkableRadius, *chf);
        rcBuildRegionsMonotone(&context, *chf, 0, c.minRegionArea, c.mergeRegionArea);
        rcContourSet* cset = rcAllocContourSet();
        rcBuildContours(&context, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset);
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcBuildPolyMesh(&context, *cset, c.maxVertsPerPoly, *pmesh);
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        rcBuildPolyMeshDetail(&context, *pmesh, *chf, c.detailSampleDist, c.detailSampleMaxError, *dmesh);
        // The flags come out of rcBuildPolyMesh as zero, and Detour's default filter passes only
        // polygons with a flag set.
        for (int i = 0; i < pmesh->npolys; ++i) {
            pmesh->flags[i] = 1;
        }
        // These parameters only point into pmesh and dmesh, so both must live until
        // dtCreateNavMeshData has written its own block.
        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentMaxClimb;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = c.cs;
        params.ch = c.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        dtCreateNavMeshData(&params, &data, &size);
        dtNavMesh* nav = dtAllocNavMesh();
        // The flag hands the data block to the navigation mesh, which frees it in dtFreeNavMesh;
        // freeing it here as well would free it twice.
        nav->init(data, size, DT_TILE_FREE_DATA);
        polygons = pmesh->npolys;
        dtFreeNavMesh(nav);
        rcFreePolyMeshDetail(dmesh);
        rcFreePolyMesh(pmesh);
        rcFreeContourSet(cset);
        rcFreeCompactHeightfield(chf);
    }
    return polygons;
}

void BM_NavMeshBuildOfLargestStage(benchmark::State& state) {
    Stage stage;
    bench::Stopwatch wrapper;
    wrapper.Time([&] {
        for (auto _ : state) {
            benchmark::DoNotOptimize(stage.surface->Build());
        }
    });
    // Collected once and off the clock, so the raw time covers only RawBuild.
    const platform::NavGeometry geometry = platform::CollectStaticGeometry(*stage.root);
    bench::Stopwatch raw;
    int rawPolygons = 0;
    raw.Time([&] {
        for (int64_t i = 0; i < state.iterations(); ++i) {
            rawPolygons = RawBuild(geometry);
        }
    });
    state.counters["polygons"] = stage.surface->mesh()->polygonCount();
    state.counters["raw_polygons"] = rawPolygons;
    bench::ReportBeside(state, wrapper, raw);
}
BENCHMARK(BM_NavMeshBuildOfLargestStage)->Unit(benchmark::kMillisecond);

void BM_WayRoundPastPeopleInTheWay(benchmark::State& state) {
    Stage stage;
    stage.surface->Build();
    const platform::NavMesh& mesh = *stage.surface->mesh();
    // Walking north up the street between two rows of buildings, into the gap at x = -33.
    const Vec3 from(-33, 0, -24);
    const Vec3 to(-33, 0, -9);
    std::vector<platform::NavMesh::Disc> inTheWay;
    if (state.range(0) == 0) {
        state.SetLabel("one in the street");
        // This person stands 0.6 ahead of the walker, the sum of their two radii of 0.3, so the
        // two just touch at the start.
        inTheWay.push_back({{-33, 0, -23.4f}, 0.3f});
    } else {
        state.SetLabel("a row filling the gap");
        // Nine discs from x = -35.2 to -30.8, each 0.6 wide and 0.55 from the next, so neighbours
        // overlap and leave no opening. The gap is about 5 wide, between buildings centred at x =
        // -38.5 and -27.5.
        for (float x = -35.2f; x < -30.5f; x += 0.55f) {
            inTheWay.push_back({{x, 0, -20}, 0.3f});
        }
    }
    std::vector<Vec3> route;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.FindWayRound(from, 0.3f, to, inTheWay, route));
    }
    state.counters["route_points"] = static_cast<double>(route.size());
}
BENCHMARK(BM_WayRoundPastPeopleInTheWay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
