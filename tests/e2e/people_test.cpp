#include <gtest/gtest.h>

#include "e2e/game_test.h"
#include "platform/scene/template.h"
#include "stage/NPCController.h"
#include "stage/StageController.h"

namespace longshot::testing_support {
namespace {

// Records the people's animation events as they reach the person's object, with the state the
// person is in once its own controller has answered them.
class EventProbe : public platform::Component {
  public:
    struct Event {
        std::string name;
        double time;
        NPCState stateAfter;
    };
    std::vector<Event> events;

  protected:
    void OnCreated() override {
        for (const char* name : {"IdleEnd", "StateEnd"}) {
            RegisterOperation(name, [this, name] {
                events.push_back({name, platform::Runtime::Get().time().time,
                                  GetComponent<NPCController>()->CurrentState()});
            });
        }
    }
};

class PeopleTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        stage = StageInLobby();
        ASSERT_NE(stage, nullptr);
    }

    // Walks stay inside a 4 x 4 m patch of the first walk area, so that a walk takes a few seconds;
    // the stage's own people and scenarios are put away so that they do not crowd it.
    void UseSmallWalkArea() {
        ClearStreet(*stage);
        WalkDestination* first = stage->walkDestinations.front().get();
        auto* patch = platform::CreateObject("Patch", &stage->sceneObject())->AddComponent<WalkDestination>();
        patch->transform().SetPosition(first->transform().position());
        patch->edge01 = {-2, 0, -2};
        patch->edge02 = {2, 0, 2};
        patch->extentRatio = 100;
        stage->walkDestinations = {patch};
    }

    // A person of the real template, standing in the first walk area with the given activities.
    NPCController* Spawn(std::vector<NPCState> states, bool initialize = true) {
        platform::SceneObject* object = platform::Instantiate("Prefabs/NPC/Person", &stage->sceneObject());
        EXPECT_NE(object, nullptr);
        object->transform().SetPosition(stage->walkDestinations.front()->transform().position());
        object->AddComponent<EventProbe>();
        auto* npc = object->GetComponent<NPCController>();
        npc->npcStates = std::move(states);
        stage->npcControllers.emplace_back(npc);
        if (initialize) {
            npc->Initialize();
        }
        return npc;
    }

    const std::vector<EventProbe::Event>& Events(NPCController* npc) {
        return npc->GetComponent<EventProbe>()->events;
    }

    StageController* stage = nullptr;
};

TEST_F(PeopleTest, AWalkerIdlesTwoToSevenLoopsBetweenWalks) {
    UseSmallWalkArea();
    NPCController* npc = Spawn({NPCState::Walk});
    EXPECT_EQ(npc->CurrentState(), NPCState::Walk);  // the first draw comes at once
    game->StepSeconds(240);

    // Each idle spell is the run of IdleEnd events from an arrival to the one that draws the walk.
    std::vector<int> spells;
    int loops = 0;
    for (const EventProbe::Event& e : Events(npc)) {
        ASSERT_EQ(e.name, "IdleEnd");
        ++loops;
        if (e.stateAfter == NPCState::Walk) {
            spells.push_back(loops);
            loops = 0;
        }
    }
    ASSERT_GE(spells.size(), 5u) << "too few walks in four minutes";
    for (int spell : spells) {
        EXPECT_GE(spell, 2);
        EXPECT_LE(spell, 7);
    }
}

TEST_F(PeopleTest, AStaticDanceLastsUntilItsAnimationEndsIt) {
    NPCController* npc = Spawn({NPCState::SexyDance_Static});
    EXPECT_EQ(npc->CurrentState(), NPCState::SexyDance_Static);
    auto* animator = npc->animator.get();
    ASSERT_TRUE(game->StepUntil([&] { return npc->CurrentState() != NPCState::SexyDance_Static; }, 60 * 60));
    const std::vector<EventProbe::Event>& events = Events(npc);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().name, "StateEnd");  // nothing else ended it
    EXPECT_EQ(npc->CurrentState(), NPCState::Idle);
    EXPECT_GT(events.front().time, 2.0);  // the whole dance played
    game->StepFrames(30);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(PeopleTest, ATimedActivityEndsThreeToTenSecondsOfGameTimeLater) {
    for (const float scale : {1.0f, 0.05f}) {
        SCOPED_TRACE(scale);
        NPCController* npc = Spawn({NPCState::CrossedArms}, false);
        game->runtime().time().timeScale = scale;
        const double start = game->runtime().time().time;
        const double realStart = game->runtime().time().unscaledTime;
        npc->Initialize();
        ASSERT_EQ(npc->CurrentState(), NPCState::CrossedArms);
        ASSERT_TRUE(
            game->StepUntil([&] { return npc->CurrentState() != NPCState::CrossedArms; }, 60 * 60 * 4));
        const double gameSeconds = game->runtime().time().time - start;
        EXPECT_GE(gameSeconds, 3.0 - 1e-3);
        EXPECT_LE(gameSeconds, 10.0 + 0.05);
        EXPECT_NEAR(game->runtime().time().unscaledTime - realStart, gameSeconds / scale, 0.05 / scale);
        EXPECT_EQ(npc->CurrentState(), NPCState::Idle);
        game->runtime().time().timeScale = 1;
    }
}

TEST_F(PeopleTest, APersonShotDuringATimedActivityStaysDead) {
    NPCController* npc = Spawn({NPCState::CrossedArms});
    platform::Rigidbody* head = npc->RagdollController()->GetRagdollRigidbody(BodyPart::Head);
    npc->OnHitBullet(head, {1, 0, 0});
    EXPECT_TRUE(npc->IsDead());
    EXPECT_FALSE(npc->animator->enabled());
    EXPECT_FALSE(npc->pathAgent->enabled());
    EXPECT_FALSE(head->isKinematic());
    game->StepSeconds(11);  // past any timer the activity had
    npc->Escape();
    EXPECT_TRUE(npc->IsDead());
    EXPECT_FALSE(npc->pathAgent->enabled());
}

TEST_F(PeopleTest, EscapeRunsForGoodAndForgetsAScenarioWalk) {
    NPCController* npc = Spawn({NPCState::Idle});
    bool arrived = false;
    npc->Walk(npc->transform().position() + platform::Vec3(3, 0, 0), [&] { arrived = true; });
    npc->Escape();
    EXPECT_EQ(npc->CurrentState(), NPCState::Run);
    EXPECT_FLOAT_EQ(npc->pathAgent->speed(), 2.0f);
    const platform::Vec3 goal = npc->pathAgent->destination();
    npc->Escape();  // changes nothing
    EXPECT_EQ(npc->pathAgent->destination(), goal);
    EXPECT_FLOAT_EQ(npc->pathAgent->speed(), 2.0f);
    game->StepSeconds(60);
    EXPECT_FALSE(arrived);
    EXPECT_EQ(npc->CurrentState(), NPCState::Run);
    EXPECT_EQ(npc->animator->currentStateName(), "Run");
}

TEST_F(PeopleTest, AScenarioWalkEndsInAnIdleThatWaitsForTheScenario) {
    UseSmallWalkArea();
    NPCController* npc = Spawn({NPCState::Smoking});
    int arrivals = 0;
    npc->Walk(stage->GetRandomDestination(), [&] {
        ++arrivals;
        EXPECT_EQ(npc->CurrentState(), NPCState::Idle);
    });
    ASSERT_TRUE(game->StepUntil([&] { return arrivals > 0; }, 60 * 30));
    game->StepSeconds(60);  // idle loops come and go, but the person waits to be moved on
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(npc->CurrentState(), NPCState::Idle);
}

TEST_F(PeopleTest, EveryHitIsReportedEvenOnTheDead) {
    NPCController* npc = Spawn({NPCState::Idle});
    GameManager* gm = GameManager::instance();
    platform::Rigidbody* leg = npc->RagdollController()->GetRagdollRigidbody(BodyPart::LeftLowerLeg);
    npc->OnHitBullet(leg, {0, 0, 1});
    EXPECT_FALSE(gm->gameResult);  // a civilian: the stage is lost
    gm->gameResult = true;
    npc->OnHitBullet(leg, {0, 0, 1});
    EXPECT_FALSE(gm->gameResult);  // reported again
}

}  // namespace
}  // namespace longshot::testing_support
