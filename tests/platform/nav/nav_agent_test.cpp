/*
 * Walks single agents and small groups over a flat stage, with or without buildings, and checks
 * where they are as frames pass. Each test builds its stage, adds agents, sets destinations and
 * then steps frames until reachedEndOfPath holds or time runs out. That flag is the common thread:
 * it must clear as soon as a reachable destination is set and hold only close to it. Stopping,
 * disabling, re-routing on arrival, meeting others and unreachable goals are covered in turn.
 */
#include <gtest/gtest.h>

#include <random>

#include "nav_fixture.h"

namespace platform {
namespace {

using testing_nav::NavTest;

// Distance over the ground only; height is left out so that a small offset between agent and mesh
// does not count.
float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class NavAgentTest : public NavTest {
  protected:
    // A street grid: 60 × 60 of ground with nine closed buildings in three rows.
    void Streets() {
        // Buildings 8 wide at -18, 0 and 18 leave streets 10 wide between them, such as from 4 to
        // 14, and a rim 8 wide along the edge.
        Stage(60);
        for (float x : {-18.0f, 0.0f, 18.0f}) {
            for (float z : {-18.0f, 0.0f, 18.0f}) {
                Building({x, 0, z}, {8, 6, 8});
            }
        }
    }
    Vec3 RandomSpot(std::mt19937& random) {
        std::uniform_real_distribution<float> across(-28, 28);
        for (;;) {
            const Vec3 p(across(random), 0, across(random));
            Vec3 onMesh;
            // The margin of -1 widens each footprint, so a spot within 1 of a wall is drawn again.
            // The loop ends only on a hit, so the stage must exist first.
            if (!InsideABuilding(p, -1) && Mesh().SamplePosition(p, {0.5f, 1, 0.5f}, onMesh)) {
                return onMesh;
            }
        }
    }
};

TEST_F(NavAgentTest, AgentsReachRandomDestinationsKeepingToTheStreets) {
    Streets();
    // The fixed seed makes the spots the same from run to run.
    std::mt19937 random(7);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        agents.push_back(Agent("Walker" + std::to_string(i), RandomSpot(random)));
        EXPECT_TRUE(agents.back()->SetDestination(RandomSpot(random)));
        // Checked before any frame runs: a flag still set from before would end the wait below at
        // once.
        EXPECT_FALSE(agents.back()->reachedEndOfPath());
    }
    int frames = 0;
    const bool arrived = RunUntil(
        [&] {
            ++frames;
            for (const NavMeshAgent* a : agents) {
                const Vec3 at = a->transform().position();
                EXPECT_FALSE(InsideABuilding(at)) << a->sceneObject().name() << " walked into a building";
                if (a->reachedEndOfPath()) {
                    EXPECT_LT(Flat(at, a->destination()), 0.1f)
                        << a->sceneObject().name() << " arrived too soon";
                }
            }
            return std::all_of(agents.begin(), agents.end(),
                               [](const auto* a) { return a->reachedEndOfPath(); });
        },
        60);
    EXPECT_TRUE(arrived) << "after " << frames << " frames";
    for (const NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_FALSE(a->pathPending());
        EXPECT_LT(a->remainingDistance(), 0.1f);
    }
    // Once there they stay there.
    Frames(30);
    for (const NavMeshAgent* a : agents) {
        EXPECT_TRUE(a->reachedEndOfPath());
        EXPECT_LT(Flat(a->transform().position(), a->destination()), 0.1f);
    }
}

TEST_F(NavAgentTest, AnAgentHeldInPlaceStaysThereAndThenWalksOn) {
    Stage(40);
    NavMeshAgent* agent = Agent("Walker", {-15, 0, 0});
    agent->SetDestination({15, 0, 0});
    Frames(30);
    const Vec3 walking = agent->transform().position();
    // One second at speed 2 covers at most about 2 units from -15, so passing -14 leaves room for
    // speeding up.
    EXPECT_GT(walking.x, -14.0f);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 90, 1) << "faces the way it walks";

    agent->SetStopped(true);
    // One frame lets the stop take effect before the resting place is recorded.
    Frames(1);
    const Vec3 held = agent->transform().position();
    Frames(30);
    EXPECT_LT(glm::length(agent->transform().position() - held), 1e-4f);
    // Being held is not arriving: the destination is kept, and walking resumes below without
    // setting it again.
    EXPECT_FALSE(agent->reachedEndOfPath());
    EXPECT_EQ(agent->velocity(), Vec3(0));

    agent->SetStopped(false);
    EXPECT_TRUE(RunUntil([&] { return agent->reachedEndOfPath(); }, 30));
    EXPECT_LT(Flat(agent->transform().position(), {15, 0, 0}), 0.1f);
}

TEST_F(NavAgentTest, AnAgentSwitchedOffStandsAndSwitchedOnGoesOnFromWhereItIs) {
    Stage(40);
    NavMeshAgent* agent = Agent("Walker", {-15, 0, 0});
    agent->SetDestination({15, 0, 0});
    Frames(30);
    agent->SetEnabled(false);
    Frames(1);
    const Vec3 off = agent->transform().position();
    Frames(30);
    EXPECT_EQ(agent->transform().position(), off);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->velocity(), Vec3(0));

    agent->SetEnabled(true);
    Frames(15);
    // Half a second at speed 2 is at most about 1 unit, so 0.5 leaves room to gather speed.
    EXPECT_GT(agent->transform().position().x, off.x + 0.5f) << "walks on from where it stood";
    EXPECT_TRUE(agent->isOnNavMesh());

    agent->SetEnabled(false);
    agent->transform().SetPosition({0, 0, 10});  // moved while off
    agent->SetEnabled(true);
    Frames(1);
    // The agent must start from where it was put, not from where it was switched off. One frame at
    // speed 2 moves it only about 0.07. The old destination still holds.
    EXPECT_LT(Flat(agent->transform().position(), {0, 0, 10}), 0.2f);
    EXPECT_TRUE(RunUntil([&] { return agent->reachedEndOfPath(); }, 30));
    EXPECT_LT(Flat(agent->transform().position(), {15, 0, 0}), 0.1f);
}

// Sends its agent on to the next point whenever it arrives, as a running person is.
struct Runner : Component {
    std::vector<Vec3> route;
    size_t next = 0;
    int arrivals = 0;
    void OnFrame() override {
        auto* agent = GetComponent<NavMeshAgent>();
        // The first leg starts here too, so a new agent without a destination must count as having
        // reached its end. `next` is the point to send to, and next - 1 the one just reached.
        if (next < route.size() && agent->reachedEndOfPath()) {
            if (next > 0) {
                ++arrivals;
                EXPECT_LT(Flat(transform().position(), route[next - 1]), 0.1f);
            }
            agent->SetDestination(route[next++]);
            EXPECT_FALSE(agent->reachedEndOfPath());
        }
    }
};

TEST_F(NavAgentTest, ARunningAgentGivenANewDestinationOnArrivalKeepsRunning) {
    Streets();
    NavMeshAgent* agent = Agent("Runner", {-9, 0, -9}, 4);
    auto* runner = agent->sceneObject().AddComponent<Runner>();
    runner->route = {{9, 0, -9}, {9, 0, 9}, {-9, 0, 9}, {-27, 0, 27}, {27, 0, -27}};
    // `next` reaches the route's size when the last leg begins, not when it ends, so arrival is
    // needed as well.
    EXPECT_TRUE(
        RunUntil([&] { return runner->next == runner->route.size() && agent->reachedEndOfPath(); }, 90));
    // Arrivals are counted when sending on, so the fifth and last point adds none.
    EXPECT_EQ(runner->arrivals, 4);
    EXPECT_LT(Flat(agent->transform().position(), {27, 0, -27}), 0.1f);
}

TEST_F(NavAgentTest, AgentsWalkingAtEachOtherStepAside) {
    Stage(40);
    NavMeshAgent* east = Agent("East", {-10, 0, 0});
    NavMeshAgent* west = Agent("West", {10, 0, 0});
    east->SetDestination({10, 0, 0});
    west->SetDestination({-10, 0, 0});
    float closest = 100;
    EXPECT_TRUE(RunUntil(
        [&] {
            closest = std::min(closest, Flat(east->transform().position(), west->transform().position()));
            return east->reachedEndOfPath() && west->reachedEndOfPath();
        },
        30));
    EXPECT_GT(closest, 0.5f) << "two agents of radius 0.3 overlapped";

    // Sent to one spot, both end as near it as the other lets them.
    east->SetDestination({0, 0, 5});
    west->SetDestination({0, 0, 5});
    EXPECT_TRUE(RunUntil([&] { return east->reachedEndOfPath() && west->reachedEndOfPath(); }, 30));
    // Both cannot stand on the point itself: with radius 0.3 each, their centres touch at 0.6.
    EXPECT_LT(Flat(east->transform().position(), {0, 0, 5}), 1.0f);
    EXPECT_LT(Flat(west->transform().position(), {0, 0, 5}), 1.0f);
    EXPECT_GT(Flat(east->transform().position(), west->transform().position()), 0.5f);
}

TEST_F(NavAgentTest, ADestinationFarFromTheMeshEndsThePathAtOnce) {
    Stage(20);
    NavMeshAgent* agent = Agent("Walker", {0, 0, 0});
    Frames(1);
    log::Capture capture;
    // The ground reaches only to 10, far from this point. The call fails and the path ends within
    // it, with no frame needed.
    EXPECT_FALSE(agent->SetDestination({100, 0, 100}));
    EXPECT_TRUE(agent->reachedEndOfPath());
    EXPECT_TRUE(capture.Contains("nowhere to walk"));
    Frames(10);
    EXPECT_LT(glm::length(agent->transform().position()), 1e-3f);
}

}  // namespace
}  // namespace platform
