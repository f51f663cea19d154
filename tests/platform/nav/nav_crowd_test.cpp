// Agents among others: people standing about are walked round and never pushed, and walkers who
// meet where others stand in their way find a way on.
#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace platform {
namespace {

using testing_nav::NavTest;

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Two agents of radius 0.3 touch at 0.6; steering lets them brush a little closer.
constexpr float kApart = 0.5f;

class NavCrowdTest : public NavTest {
  protected:
    // Runs until every walker has arrived or `seconds` have passed; checks on the way that no walker
    // walks into a building or into anyone standing, and that those standing stay where they are.
    bool AllArrive(const std::vector<NavMeshAgent*>& walkers, float seconds,
                   const std::vector<NavMeshAgent*>& standing = {}) {
        Frames(1);  // everyone takes their place on the mesh
        std::vector<Vec3> stands;
        for (const NavMeshAgent* s : standing) {
            stands.push_back(s->transform().position());
        }
        return RunUntil(
            [&] {
                for (const NavMeshAgent* w : walkers) {
                    const Vec3 at = w->transform().position();
                    EXPECT_FALSE(InsideABuilding(at)) << w->sceneObject().name() << " walked into a building";
                    for (size_t i = 0; i < standing.size(); ++i) {
                        EXPECT_EQ(standing[i]->transform().position(), stands[i])
                            << w->sceneObject().name() << " pushed " << standing[i]->sceneObject().name();
                        EXPECT_GT(Flat(at, stands[i]), kApart) << w->sceneObject().name() << " walked into "
                                                               << standing[i]->sceneObject().name();
                    }
                }
                return std::all_of(walkers.begin(), walkers.end(),
                                   [](const NavMeshAgent* w) { return w->reachedEndOfPath(); });
            },
            seconds);
    }
    void ExpectAt(const NavMeshAgent* agent, const Vec3& place) {
        EXPECT_LT(Flat(agent->transform().position(), place), 0.1f) << agent->sceneObject().name();
    }
};

enum class Stands { NeverSentAnywhere, ArrivedAndSwitchedOff, HeldInPlace };

class StandingTest : public NavCrowdTest, public testing::WithParamInterface<Stands> {};

// However an agent came to stand, a walker whose way leads through it walks round it.
TEST_P(StandingTest, AWalkerGoesRoundSomeoneStandingAndNeverPushesThem) {
    Stage(30);
    NavMeshAgent* standing = nullptr;
    switch (GetParam()) {
        case Stands::NeverSentAnywhere:
            standing = Agent("Standing", {0, 0, 0});
            break;
        case Stands::ArrivedAndSwitchedOff:
            standing = Agent("Standing", {0, 0, -6});
            standing->SetDestination({0, 0, 0});
            ASSERT_TRUE(RunUntil([&] { return standing->reachedEndOfPath(); }, 10));
            standing->SetEnabled(false);
            break;
        case Stands::HeldInPlace:
            standing = Agent("Standing", {0, 0, 0});
            standing->SetDestination({0, 0, 10});
            standing->SetStopped(true);
            break;
    }
    Frames(1);
    EXPECT_EQ(standing->isOnNavMesh(), standing->enabled());

    NavMeshAgent* walker = Agent("Walker", {-8, 0, 0.05f});
    walker->SetDestination({8, 0, 0.05f});
    EXPECT_TRUE(AllArrive({walker}, 30, {standing}));
    ExpectAt(walker, {8, 0, 0.05f});
}

std::string NameOf(const testing::TestParamInfo<Stands>& info) {
    switch (info.param) {
        case Stands::NeverSentAnywhere:
            return "NeverSentAnywhere";
        case Stands::ArrivedAndSwitchedOff:
            return "ArrivedAndSwitchedOff";
        case Stands::HeldInPlace:
            return "HeldInPlace";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Ways, StandingTest,
                         testing::Values(Stands::NeverSentAnywhere, Stands::ArrivedAndSwitchedOff,
                                         Stands::HeldInPlace),
                         NameOf);

// Once its object is inactive or gone, an agent that stood there is no longer in anyone's way.
TEST_F(NavCrowdTest, SomeoneWhoseObjectIsInactiveOrGoneIsNoLongerInTheWay) {
    Stage(30);
    NavMeshAgent* inactive = Agent("Inactive", {-3, 0, 0});
    NavMeshAgent* destroyed = Agent("Destroyed", {3, 0, 0});
    inactive->SetEnabled(false);
    Frames(1);
    inactive->sceneObject().SetActive(false);
    DestroyImmediate(&destroyed->sceneObject());

    NavMeshAgent* walker = Agent("Walker", {-8, 0, 0});
    walker->SetDestination({8, 0, 0});
    Vec2 nearest(100);  // to where each stood
    EXPECT_TRUE(RunUntil(
        [&] {
            const Vec3 at = walker->transform().position();
            nearest = glm::min(nearest, Vec2(Flat(at, {-3, 0, 0}), Flat(at, {3, 0, 0})));
            return walker->reachedEndOfPath();
        },
        30));
    EXPECT_LT(nearest.x, 0.05f) << "the walker went round the inactive one";
    EXPECT_LT(nearest.y, 0.05f) << "the walker went round the destroyed one";
}

struct CornerCase {
    const char* name;
    float eastStartX;  // where the walker coming round the corner starts (sets where they meet)
};

class CornerTest : public NavCrowdTest, public testing::WithParamInterface<CornerCase> {};

// Two walkers meet head-on along a kiosk's face, right at its corner where a third person stands.
TEST_P(CornerTest, WalkersMeetingAtACornerWhereSomeoneStandsFindAWayOn) {
    Stage(40);
    Building({0, 0, 0}, {3, 2.6f, 2.5f});
    NavMeshAgent* standing = Agent("Standing", {1.66f, 0, 2.12f});
    NavMeshAgent* west = Agent("FromWest", {-7, 0, 0.4f}, 1.3f);
    NavMeshAgent* east = Agent("FromEast", {GetParam().eastStartX, 0, -1.5f}, 1.3f);
    west->SetDestination({7.4f, 0, 1.3f});
    east->SetDestination({-11.3f, 0, 0.44f});
    EXPECT_TRUE(AllArrive({west, east}, 60, {standing}));
    ExpectAt(west, {7.4f, 0, 1.3f});
    ExpectAt(east, {-11.3f, 0, 0.44f});
}

INSTANTIATE_TEST_SUITE_P(Timings, CornerTest,
                         testing::Values(CornerCase{"MeetBeforeTheCorner", 2.2f},
                                         CornerCase{"MeetAtTheCorner", 3.0f}, CornerCase{"MeetPastIt", 4.0f},
                                         CornerCase{"MeetLate", 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PassageCase {
    const char* name;
    float width;
    bool someoneStandsInIt;
};

class PassageTest : public NavCrowdTest, public testing::WithParamInterface<PassageCase> {};

// Two walkers meet head-on in a passage between two buildings; when someone stands in a passage
// too narrow to pass them, the walkers go round the buildings.
TEST_P(PassageTest, WalkersMeetingInAPassageBothGetThrough) {
    Stage(40);
    const float half = GetParam().width / 2;
    Building({-3 - half, 0, 0}, {6, 4, 8});
    Building({3 + half, 0, 0}, {6, 4, 8});
    std::vector<NavMeshAgent*> standing;
    if (GetParam().someoneStandsInIt) {
        standing.push_back(Agent("Standing", {0, 0, 1.5f}));
    }
    NavMeshAgent* south = Agent("FromSouth", {0, 0, -9}, 1.3f);
    NavMeshAgent* north = Agent("FromNorth", {0.1f, 0, 9}, 1.3f);
    south->SetDestination({0, 0, 9});
    north->SetDestination({0, 0, -9});
    EXPECT_TRUE(AllArrive({south, north}, 60, standing));
    ExpectAt(south, {0, 0, 9});
    ExpectAt(north, {0, 0, -9});
}

INSTANTIATE_TEST_SUITE_P(Widths, PassageTest,
                         testing::Values(PassageCase{"Narrow", 1.1f, false}, PassageCase{"Wide", 2.2f, false},
                                         PassageCase{"NarrowWithSomeoneInIt", 1.1f, true},
                                         PassageCase{"WideWithSomeoneInIt", 2.2f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A walker sent where others stand ends its walk beside them.
TEST_F(NavCrowdTest, AWalkerSentWhereOthersStandEndsBesideThem) {
    Stage(30);
    Building({0, 0, 0}, {3, 2.6f, 2.5f});
    std::vector<NavMeshAgent*> standing{Agent("OnTheSpot", {1.9f, 0, 1.6f}), Agent("Beside", {2.4f, 0, 2.1f}),
                                        Agent("Behind", {1.9f, 0, 2.35f})};
    NavMeshAgent* walker = Agent("Walker", {-6, 0, 1.7f});
    walker->SetDestination({1.8f, 0, 1.6f});
    EXPECT_TRUE(AllArrive({walker}, 20, standing));
    EXPECT_LT(Flat(walker->transform().position(), {1.8f, 0, 1.6f}), 1.5f);
}

// A walker in a yard whose one way out someone fills, with no other way round, gives up there.
TEST_F(NavCrowdTest, AWalkerWithNoWayPastOthersEndsItsWalkWhereItStands) {
    Stage(40);
    Building({0, 0, 4}, {10, 4, 2});  // the yard's back
    Building({-4, 0, 0}, {2, 4, 6});  // its sides
    Building({4, 0, 0}, {2, 4, 6});
    Building({-2.4f, 0, -3}, {3.2f, 4, 1});  // its front, open in the middle
    Building({2.4f, 0, -3}, {3.2f, 4, 1});
    NavMeshAgent* inTheGap = Agent("InTheGap", {0, 0, -3});
    NavMeshAgent* walker = Agent("Walker", {0, 0, 1});
    walker->SetDestination({0, 0, -10});
    log::Capture capture;
    EXPECT_TRUE(AllArrive({walker}, 20, {inTheGap}));
    EXPECT_GT(walker->transform().position().z, -3) << "still in the yard";
    EXPECT_TRUE(capture.Contains("finds no way past"));
}

}  // namespace
}  // namespace platform
