/*
 * Exercises the navigation mesh from both ends: which floor it covers, and how agents move across
 * it. The tests lay out box colliders, let a surface turn them into a mesh, then query that mesh
 * directly or run frames while agents head for a destination. The mesh comes from whichever stage
 * is current, so destroying the stage takes the mesh away and leaves agents standing. One test
 * repeats a whole run to compare results exactly, and another builds surface and agents from a
 * JSON template.
 */
#include <gtest/gtest.h>

#include "nav_fixture.h"
#include "platform/scene/template.h"

namespace platform {
namespace {

using testing_nav::NavTest;

class NavMeshTest : public NavTest {};

TEST_F(NavMeshTest, ClosedSolidsLeaveNoWalkableFloorInsideThem) {
    Stage(30);
    Building({-7, 0, 0}, {8, 4, 8});
    Solid("Kiosk", {8, 1, -8}, {3, 2, 3})->transform().SetEulerAngles({0, 30, 0});
    // A shop of four walls with a doorway: its floor is walkable.
    Solid("ShopBack", {7, 1.5f, 10}, {8, 3, 0.3f});
    Solid("ShopLeft", {3, 1.5f, 7}, {0.3f, 3, 6});
    Solid("ShopRight", {11, 1.5f, 7}, {0.3f, 3, 6});
    // The two front pieces span x 3 to 5.5 and 8.5 to 11, which leaves a doorway 3 wide at z 4.
    Solid("ShopFrontLeft", {4.25f, 1.5f, 4}, {2.5f, 3, 0.3f});
    Solid("ShopFrontRight", {9.75f, 1.5f, 4}, {2.5f, 3, 0.3f});

    const NavMesh& mesh = Mesh();
    Vec3 onMesh;
    // The search box must stay small enough not to reach real floor around a solid. Its corner
    // lies about 1.41 from the centre in the ground plane, less than the 1.5 from the kiosk's
    // centre to its nearest side, so the turn of 30 degrees does not matter.
    const Vec3 nearby{1, 0.5f, 1};
    EXPECT_FALSE(mesh.SamplePosition({-7, 0, 0}, nearby, onMesh)) << "floor inside the closed building";
    EXPECT_FALSE(mesh.SamplePosition({8, 0, -8}, nearby, onMesh)) << "floor inside the turned kiosk";
    EXPECT_TRUE(mesh.SamplePosition({7, 0, 7}, nearby, onMesh)) << "the shop's floor";
    EXPECT_NEAR(onMesh.y, 0, 0.15f);
    EXPECT_TRUE(mesh.SamplePosition({0, 0, -10}, nearby, onMesh)) << "the street";

    const DebugGeometry view = mesh.DebugTriangles();
    // Without triangles the loop below would check nothing and still pass, so an empty view ends
    // the test here.
    ASSERT_FALSE(view.triangles.empty());
    ASSERT_FALSE(view.lines.empty());
    for (const auto& t : view.triangles) {
        const Vec3 middle = (t.a + t.b + t.c) / 3.0f;
        // Only ground triangles count: the tops of the solids, at y 2 for the kiosk and 4 for the
        // building, may carry mesh of their own.
        if (middle.y < 1) {
            // The building reaches 4 from its centre in x and z; testing 3.5 leaves half a metre
            // for triangles that end near the walls.
            EXPECT_FALSE(std::abs(middle.x + 7) < 3.5f && std::abs(middle.z) < 3.5f)
                << "a ground triangle inside the building at " << middle.x << ", " << middle.z;
        }
    }

    // The capture has to exist before the agent does, or the message logged for it could be
    // missed.
    log::Capture capture;
    NavMeshAgent* trapped = Agent("Trapped", {-7, 0, 0});
    Frames(2);
    EXPECT_FALSE(trapped->isOnNavMesh());
    EXPECT_TRUE(capture.Contains("stands off the navigation mesh"));
}

TEST_F(NavMeshTest, AgentsWalkOnTheNewestStageAndStandWithoutOne) {
    Stage(20);
    NavMeshAgent* agent = Agent("Walker", {0, 0, 0});
    agent->SetDestination({5, 0, 0});
    Frames(15);
    // Shows that the agent was really under way, so that standing still later is due to the
    // missing mesh.
    EXPECT_GT(agent->transform().position().x, 0.5f);

    DestroyImmediate(stage);
    // Taken after the stage is gone and before the next frame, so the comparison can be exact: not
    // even one frame's movement is allowed.
    const Vec3 left = agent->transform().position();
    Frames(15);
    EXPECT_EQ(agent->transform().position(), left) << "no mesh: the agent stands";
    EXPECT_EQ(NavWorld::Get().mesh(), nullptr);

    Stage(20);
    // The same agent goes on to the new stage. It gets a new place and a new destination, so
    // arriving at z 5 cannot be left over from the first walk.
    agent->transform().SetPosition({-5, 0, 0});
    agent->SetDestination({-5, 0, 5});
    EXPECT_TRUE(RunUntil([&] { return agent->reachedEndOfPath(); }, 10));
    EXPECT_NEAR(agent->transform().position().z, 5, 0.1f);
}

TEST_F(NavMeshTest, AgentsWalkAlikeInEveryRun) {
    const auto walk = [] {
        // Each call makes a fresh runtime, so the second walk inherits no scene, clock or agents
        // from the first.
        Runtime run;
        SceneObject* root = run.scene().CreateObject("Stage");
        root->AddComponent<NavMeshSurface>();
        auto* ground = run.scene().CreateObject("Ground", root)->AddComponent<BoxCollider>();
        ground->SetSize({30, 1, 30});
        ground->transform().SetPosition({0, -0.5f, 0});
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 4; ++i) {
            SceneObject* o = run.scene().CreateObject("Walker");
            // Starts run from x -10 to -7 with z alternating 0 and 1, while destinations run from
            // x 10 down to 7 with z 0 to 3. Agent 3, for example, goes from (-7, 1) to (7, 3), so
            // the four walk close together rather than on separate ground.
            o->transform().SetPosition({-10.0f + static_cast<float>(i), 0, static_cast<float>(i % 2)});
            agents.push_back(o->AddComponent<NavMeshAgent>());
            agents.back()->SetDestination({10.0f - static_cast<float>(i), 0, static_cast<float>(i)});
        }
        for (int i = 0; i < 120; ++i) {
            run.Frame(kFrame);
        }
        std::vector<float> state;
        for (const NavMeshAgent* a : agents) {
            const Vec3 p = a->transform().position();
            state.insert(state.end(), {p.x, p.y, p.z, a->transform().localRotation().y});
        }
        return state;
    };
    const std::vector<float> first = walk();
    // Compares floats for exact equality on purpose: a tolerance would hide small differences that
    // grow over a longer run.
    EXPECT_EQ(walk(), first);
}

TEST_F(NavMeshTest, TemplatesPlaceSurfacesAndAgentsWithTheirSettings) {
    // The template names its components by type string, so the types are registered before it is
    // built.
    ComponentRegistry::Get().Add<NavMeshSurface>("NavMeshSurface");
    ComponentRegistry::Get().Add<NavMeshAgent>("NavMeshAgent");
    ComponentRegistry::Get().Add<BoxCollider>("BoxCollider");
    const Json tree = Json::parse(R"({
        "name": "Stage",
        "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, "agentHeight": 1.7, "agentMaxClimb": 0.3,
                        "agentMaxSlope": 40, "cellSize": 0.2, "cellHeight": 0.05}],
        "children": [
            {"name": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
            {"name": "Walker", "position": [-5, 0, 0],
             "components": [{"type": "NavMeshAgent", "speed": 1.5, "acceleration": 6, "angularSpeed": 180,
                             "stoppingDistance": 0.5, "radius": 0.35, "height": 1.75}]}
        ]
    })");
    ReadContext context("stage");
    std::unique_ptr<SceneObject> built = BuildTemplate(tree, context);
    // A failed build ends the test here with the first error as its message, before the null
    // result could be adopted and used.
    ASSERT_TRUE(built) << (context.errors().empty() ? "" : context.errors().front());
    // Ownership passes to the scene; the raw pointer stays usable while the scene keeps the
    // object.
    SceneObject* root = runtime.scene().Adopt(std::move(built));

    const NavBuildSettings s = root->GetComponent<NavMeshSurface>()->settings();
    EXPECT_FLOAT_EQ(s.agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(s.agentHeight, 1.7f);
    EXPECT_FLOAT_EQ(s.agentMaxClimb, 0.3f);
    EXPECT_FLOAT_EQ(s.agentMaxSlope, 40);
    EXPECT_FLOAT_EQ(s.cellSize, 0.2f);
    EXPECT_FLOAT_EQ(s.cellHeight, 0.05f);
    NavMeshAgent* agent = root->Find("Walker")->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed(), 1.5f);
    EXPECT_FLOAT_EQ(agent->acceleration(), 6);
    EXPECT_FLOAT_EQ(agent->angularSpeed(), 180);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 0.5f);
    EXPECT_FLOAT_EQ(agent->radius(), 0.35f);
    EXPECT_FLOAT_EQ(agent->height(), 1.75f);

    // It stops within its stopping distance, never nearer the edge than the surface's agent radius.
    agent->SetDestination({5, 0, 0});
    EXPECT_TRUE(RunUntil([&] { return agent->reachedEndOfPath(); }, 20));
    // The destination is x 5 and the stopping distance 0.5, so an agent coming from x -5 halts
    // near 4.5.
    EXPECT_NEAR(agent->transform().position().x, 4.5f, 0.1f);
    Vec3 edge;
    EXPECT_TRUE(NavWorld::Get().mesh()->SamplePosition({9.9f, 0, 0}, {1, 1, 1}, edge));
    // The ground ends at x 10 and the surface keeps its agent radius of 0.4 clear, giving 9.6. The
    // tolerance is a little more than one cell of 0.2.
    EXPECT_NEAR(edge.x, 9.6f, 0.25f);
}

}  // namespace
}  // namespace platform
