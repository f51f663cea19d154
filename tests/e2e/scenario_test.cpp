#include <gtest/gtest.h>

#include "e2e/game_test.h"
#include "platform/scene/template.h"
#include "stage/Scenario_EnterShop.h"
#include "stage/Scenario_LineOfPeople.h"

namespace longshot::testing_support {
namespace {

// What happened to one person, frame by frame: when it was sent walking, went out of sight, came
// back, and what it carries.
struct Watched {
    NPCController* npc = nullptr;
    std::vector<double> sentAt;  // each time a walk began
    std::vector<double> hiddenAt;
    std::vector<double> shownAt;
    std::vector<double> arrivedAt;  // each time a walk ended
    NPCState lastState = NPCState::Idle;
    bool lastActive = true;
};

class ScenarioTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        stage = StageInLobby();
        ASSERT_NE(stage, nullptr);
        ClearStreet(*stage);
        origin = stage->walkDestinations.front()->transform().position();
    }

    // Idle people (an idle spell that never ends by itself) standing in a row near the origin.
    std::vector<NPCController*> People(int count, int firstTargetNo = -1) {
        std::vector<NPCController*> made;
        for (int i = 0; i < count; ++i) {
            platform::SceneObject* o = platform::Instantiate("Prefabs/NPC/Person", &stage->sceneObject());
            o->transform().SetPosition(origin + platform::Vec3(-6 + 1.5f * static_cast<float>(i), 0, 0));
            auto* npc = o->GetComponent<NPCController>();
            npc->npcStates = {NPCState::Idle};
            npc->targetNo = firstTargetNo < 0 ? -1 : firstTargetNo + i;
            npc->Initialize();
            made.push_back(npc);
            Watched w;
            w.npc = npc;
            watched.push_back(w);
        }
        return made;
    }

    template <class T>
    T* Make(const std::vector<NPCController*>& people, std::vector<platform::Vec3> points) {
        auto* scenario = platform::CreateObject("Scenario", &stage->sceneObject())->AddComponent<T>();
        scenario->transform().SetPosition(origin + platform::Vec3(0, 0, 2));
        for (NPCController* p : people) {
            scenario->peoples.emplace_back(p);
        }
        scenario->linePoints = std::move(points);
        return scenario;
    }

    // Steps `seconds` of game time, noting what each watched person does.
    void Play(double seconds) {
        const double end = game->runtime().time().time + seconds;
        while (game->runtime().time().time + 1e-9 < end) {
            game->StepFrames(1);
            const double now = game->runtime().time().time;
            for (Watched& w : watched) {
                const NPCState state = w.npc->CurrentState();
                const bool active = w.npc->sceneObject().activeSelf();
                if (state == NPCState::Walk && w.lastState != NPCState::Walk) {
                    w.sentAt.push_back(now);
                }
                if (state != NPCState::Walk && w.lastState == NPCState::Walk) {
                    w.arrivedAt.push_back(now);
                }
                if (!active && w.lastActive) {
                    w.hiddenAt.push_back(now);
                }
                if (active && !w.lastActive) {
                    w.shownAt.push_back(now);
                }
                w.lastState = state;
                w.lastActive = active;
            }
        }
    }

    // The names of the items a person carries on its body parts.
    static std::vector<std::string> Items(const NPCController& npc) {
        std::vector<std::string> names;
        for (const auto& body : npc.RagdollController()->ragdollRigidbodys) {
            for (int i = 0; i < body->sceneObject().childCount(); ++i) {
                const platform::SceneObject* child = body->sceneObject().child(i);
                if (child->GetComponent<platform::Rigidbody>() == nullptr) {  // not a body part
                    names.push_back(child->name());
                }
            }
        }
        return names;
    }

    StageController* stage = nullptr;
    platform::Vec3 origin{0};
    std::vector<Watched> watched;
    static constexpr double kFrame = 1.0 / 60;
};

TEST_F(ScenarioTest, AShopSendsItsPeopleTwoToFiveSecondsApartAndKeepsEachInsideThreeSeconds) {
    const std::vector<NPCController*> people = People(3);
    auto* shop = Make<Scenario_EnterShop>(people, {{0, 0, 1}});
    shop->scenarioItems = {{-1, ItemType::Hotdog, BodyPart::RightForeArm}};
    const double start = game->runtime().time().time;
    shop->GameStart();
    Play(40);
    double previous = start;
    for (const Watched& w : watched) {
        ASSERT_EQ(w.sentAt.size(), 2u);  // to the door, and away again
        EXPECT_GE(w.sentAt[0] - previous, 2 - kFrame);
        EXPECT_LE(w.sentAt[0] - previous, 5 + kFrame);
        previous = w.sentAt[0];
        ASSERT_EQ(w.hiddenAt.size(), 1u);
        ASSERT_EQ(w.shownAt.size(), 1u);
        EXPECT_NEAR(w.shownAt[0] - w.hiddenAt[0], 3, kFrame * 1.5);
        EXPECT_EQ(Items(*w.npc), std::vector<std::string>{"Hotdog"});
    }
}

TEST_F(ScenarioTest, APersonInsideWhenTheFirstShotLandsStaysInside) {
    const std::vector<NPCController*> people = People(2);
    stage->npcControllers = {people[0], people[1]};
    stage->scenarios = {Make<Scenario_EnterShop>(people, {{0, 0, 1}})};
    stage->scenarios.front()->GameStart();
    ASSERT_TRUE(game->StepUntil([&] { return !people[0]->sceneObject().activeSelf(); }, 60 * 30));
    stage->Escape();
    Play(30);
    EXPECT_FALSE(people[0]->sceneObject().activeSelf());
    EXPECT_TRUE(watched[1].hiddenAt.empty());  // the second is never sent: the scenario stopped
}

TEST_F(ScenarioTest, ALineServesItsHeadThreeSecondsAfterItReachesTheCounterAndTakesNewcomers) {
    const std::vector<NPCController*> people = People(4);
    auto* line = Make<Scenario_LineOfPeople>(people, {{0, 0, 0}, {0, 0, -1}, {0, 0, -2}, {0, 0, -3}});
    line->peopleCallNo = 2;
    line->shopKeeper = People(1).front();
    line->shopKeeper->transform().SetPosition(line->transform().position() + platform::Vec3(0, 0, 1.5f));
    line->Initialize();
    EXPECT_EQ(line->LinePeople().size(), 2u);
    const double start = game->runtime().time().time;
    line->GameStart();
    Play(60);

    // Both of the starting line walk at once; the third and fourth join 2 to 5 s apart.
    EXPECT_NEAR(watched[0].sentAt.at(0), start + kFrame, kFrame);
    EXPECT_NEAR(watched[1].sentAt.at(0), start + kFrame, kFrame);
    const double third = watched[2].sentAt.at(0) - start;
    const double fourth = watched[3].sentAt.at(0) - watched[2].sentAt.at(0);
    EXPECT_TRUE(third >= 2 - kFrame && third <= 5 + kFrame) << third;
    EXPECT_TRUE(fourth >= 2 - kFrame && fourth <= 5 + kFrame) << fourth;
    // The head is sent off 3 s after it came to the counter; all four are served in turn.
    const Watched& head = watched[0];
    ASSERT_GE(head.arrivedAt.size(), 1u);
    ASSERT_GE(head.sentAt.size(), 2u);
    EXPECT_NEAR(head.sentAt[1] - head.arrivedAt[0], 3, kFrame * 1.5);
    EXPECT_TRUE(line->LinePeople().empty());
    for (NPCController* p : people) {
        EXPECT_NE(std::find(p->npcStates.begin(), p->npcStates.end(), NPCState::Walk), p->npcStates.end());
    }
}

TEST_F(ScenarioTest, ALineWhoseMembersAllStartInItIsServedUntilEmpty) {
    const std::vector<NPCController*> people = People(3);
    auto* line = Make<Scenario_LineOfPeople>(people, {{0, 0, 0}, {0, 0, -1}, {0, 0, -2}});
    line->peopleCallNo = 3;
    line->shopKeeper = People(1).front();
    line->Initialize();
    line->GameStart();
    Play(60);
    EXPECT_TRUE(line->LinePeople().empty());
    EXPECT_EQ(line->peopleCallNo, 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(watched[i].sentAt.size(), 2u);  // to its places, then away after serving
    }
}

TEST_F(ScenarioTest, ItemsGoToTheFirstEntryOfThePersonsTargetNumberOnly) {
    const std::vector<NPCController*> civilians = People(1);
    const std::vector<NPCController*> targets = People(2, 0);
    auto* line = Make<Scenario_LineOfPeople>({targets[0], civilians[0], targets[1]},
                                             {{0, 0, 0}, {0, 0, -1}, {0, 0, -2}});
    line->peopleCallNo = 3;
    line->shopKeeper = People(1).front();
    line->scenarioItems = {{0, ItemType::BusinessBag, BodyPart::LeftForeArm},
                           {1, ItemType::Hotdog, BodyPart::RightForeArm},
                           {0, ItemType::Hotdog, BodyPart::RightForeArm}};
    line->Initialize();
    line->GameStart();
    Play(60);
    ASSERT_TRUE(line->LinePeople().empty());
    EXPECT_EQ(Items(*targets[0]), std::vector<std::string>{"BusinessBag"});
    EXPECT_EQ(Items(*targets[1]), std::vector<std::string>{"Hotdog"});
    EXPECT_TRUE(Items(*civilians[0]).empty());
}

TEST_F(ScenarioTest, AStoppedScenarioSendsNobodyAnywhere) {
    const std::vector<NPCController*> people = People(3);
    auto* line = Make<Scenario_LineOfPeople>(people, {{0, 0, 0}, {0, 0, -1}, {0, 0, -2}});
    line->peopleCallNo = 1;
    line->shopKeeper = People(1).front();
    line->Initialize();
    line->GameStart();
    Play(0.5);  // the head is on its way, the next call is pending
    line->Escape();
    EXPECT_FALSE(line->enabled());
    Play(30);
    EXPECT_TRUE(watched[1].sentAt.empty()) << watched[1].sentAt.front();
    EXPECT_TRUE(watched[2].sentAt.empty());
    EXPECT_EQ(watched[0].sentAt.size(), 1u);  // the head reached the counter and was never served
    EXPECT_TRUE(Items(*people[0]).empty());
}

// Counts its frames; like a person or a scenario, it asks the loaded stage for a walk goal.
struct StageUser : platform::Component {
    int frames = 0;
    void OnFrame() override {
        ++frames;
        GameManager::instance()->CurrentStage()->GetRandomDestination();
    }
};

TEST_F(ScenarioTest, NothingOfAStageRunsOnceItIsReplaced) {
    auto* user = stage->sceneObject().AddComponent<StageUser>();
    game->StepFrames(2);
    ASSERT_GT(user->frames, 0);
    const platform::Ref<StageController> old(stage);
    GameManager::instance()->RegameStage();
    ASSERT_TRUE(game->StepUntil([&] { return GameManager::instance()->CurrentStage() != nullptr; }, 60));
    EXPECT_FALSE(old);  // gone, and nothing of it ran on the way
}

}  // namespace
}  // namespace longshot::testing_support
