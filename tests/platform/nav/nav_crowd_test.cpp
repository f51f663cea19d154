#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace platform {
namespace {

using testing_nav::NavTest;

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class NavCrowdTest : public NavTest {
  protected:
    // Runs until every walker has arrived, checking that none walks into a building; returns
    // whether all arrived within `seconds`.
    bool AllArrive(const std::vector<NavMeshAgent*>& walkers, float seconds) {
        return RunUntil(
            [&] {
                for (const NavMeshAgent* w : walkers) {
                    EXPECT_FALSE(InsideABuilding(w->transform().position()))
                        << w->sceneObject().name() << " walked into a building";
                }
                return std::all_of(walkers.begin(), walkers.end(),
                                   [](const NavMeshAgent* w) { return w->reachedEndOfPath(); });
            },
            seconds);
    }
};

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
    const Vec3 stands = standing->transform().position();
    EXPECT_TRUE(AllArrive({west, east}, 60));
    EXPECT_LT(Flat(west->transform().position(), {7.4f, 0, 1.3f}), 0.1f);
    EXPECT_LT(Flat(east->transform().position(), {-11.3f, 0, 0.44f}), 0.1f);
    EXPECT_EQ(standing->transform().position(), stands);
}

INSTANTIATE_TEST_SUITE_P(Timings, CornerTest,
                         testing::Values(CornerCase{"MeetAtTheCorner", 3.0f},
                                         CornerCase{"MeetBeforeIt", 2.2f}, CornerCase{"MeetPastIt", 4.0f},
                                         CornerCase{"MeetLate", 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PassageCase {
    const char* name;
    float width;
};

class PassageTest : public NavCrowdTest, public testing::WithParamInterface<PassageCase> {};

// Two walkers meet head-on in a passage between two buildings.
TEST_P(PassageTest, WalkersMeetingInAPassageBothGetThrough) {
    Stage(40);
    const float half = GetParam().width / 2;
    Building({-3 - half, 0, 0}, {6, 4, 8});
    Building({3 + half, 0, 0}, {6, 4, 8});
    Agent("Standing", {0, 0, 1.5f});
    NavMeshAgent* south = Agent("FromSouth", {0, 0, -9}, 1.3f);
    NavMeshAgent* north = Agent("FromNorth", {0.1f, 0, 9}, 1.3f);
    south->SetDestination({0, 0, 9});
    north->SetDestination({0, 0, -9});
    EXPECT_TRUE(AllArrive({south, north}, 60));
    EXPECT_LT(Flat(south->transform().position(), {0, 0, 9}), 0.1f);
    EXPECT_LT(Flat(north->transform().position(), {0, 0, -9}), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Widths, PassageTest,
                         testing::Values(PassageCase{"SingleFile", 1.1f}, PassageCase{"Narrow", 1.15f},
                                         PassageCase{"TwoAbreast", 2.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
