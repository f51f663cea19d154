// The people's animator controller and clips, as the game drives them: the states keyed by the
// NPCState values, the events the person's controller counts on, and poses that the ragdoll and
// the ground can take.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "anim_fixture.h"
#include "platform/anim/animator.h"
#include "platform/scene/template.h"

namespace platform::anim {
namespace {

using testing_support::AnimFixture;
using testing_support::EventReceiver;

struct NpcState {
    const char* name;
    int value;
};
// The names are used as they stand to look up controller states, and for the activities also to
// build clip paths under Animation/NPC, so their spelling must match both.
constexpr NpcState kStates[] = {
    {"Idle", 0},
    {"Walk", 1},
    {"Smoking", 2},
    {"SexyDance", 3},
    {"LeaningAgaintWall", 4},
    {"CrossedArms", 5},
    {"SittingOnGround", 6},
    {"SexyDance_Static", 50},
    {"Dance_01_Static", 51},
    {"Dance_02_Static", 52},
    {"Dance_03_Static", 53},
    {"Dance_04_Static", 54},
    {"Dance_05_Static", 55},
    {"Dance_06_Static", 56},
    {"Run", 100},
    {"Die", 101},
};
// The activities that end by themselves, and those that play until the game sets State 0.
const std::vector<std::string> kEnding = {"Smoking",         "SittingOnGround", "SexyDance_Static",
                                          "Dance_01_Static", "Dance_02_Static", "Dance_03_Static",
                                          "Dance_04_Static", "Dance_05_Static", "Dance_06_Static"};
const std::vector<std::string> kLooping = {"SexyDance", "LeaningAgaintWall", "CrossedArms"};

constexpr float kFrame = 1.0f / 60.0f;

// The name must be in kStates, since the search result is dereferenced unchecked. The reference
// points into that constant table, so a test case may keep it.
const NpcState& Named(const std::string& name) {
    return *std::find_if(std::begin(kStates), std::end(kStates),
                         [&](const NpcState& s) { return s.name == name; });
}

// The rig the content tool writes beside the clips: parts, joint limits, soles, the pelvis and the
// gait speeds.
Json ReadRig() {
    // Opened by its full path and not through the resource root, so it doesn't matter which root
    // is set at the time.
    std::ifstream in(std::string(TEST_FIXTURES) + "/PersonRig.json");
    return Json::parse(in);
}

Vec3 ToVec3(const Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// How many degrees a part's rotation from the rest pose goes past its ragdoll joint's limits: the
// hinge turns about its axis only; the cone swings its main axis within an ellipse and twists
// about it within a bound.
float JointExcess(const Json& joint, const Quat& rotation) {
    auto degrees = [](float radians) { return glm::degrees(radians); };
    if (joint["type"] == "HingeJoint") {
        const Vec3 axis = glm::normalize(ToVec3(joint["axis"]));
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // hence the clamp.
        const float offAxis = degrees(std::acos(std::clamp(glm::dot(rotation * axis, axis), -1.0f, 1.0f)));
        const Vec3 forward = rotation * Vec3(0, 0, 1);
        // The angle is measured about x: a turn of 30 degrees takes (0, 0, 1) to (0, -0.5, 0.866),
        // and atan2(0.5, 0.866) reads 30 back.
        const float angle = degrees(std::atan2(-forward.y, forward.z));
        // Inside the limits the differences are negative and the 0 wins. With limits of 0 and 90,
        // an angle of 100 gives an excess of 10.
        return std::max(
            {offAxis, joint["minAngle"].get<float>() - angle, angle - joint["maxAngle"].get<float>(), 0.0f});
    }
    const Vec3 main = glm::normalize(ToVec3(joint["axis"]));
    const Vec3 secondary = glm::normalize(ToVec3(joint["swingAxis"]));
    // The sign of this axis has no effect, as its component below is used squared.
    const Vec3 third = -glm::cross(main, secondary);
    const Vec3 moved = rotation * main;
    const float swing = std::acos(std::clamp(glm::dot(main, moved), -1.0f, 1.0f));
    const float limit1 = joint["swingLimit1"].get<float>();
    const float limit2 = joint["swingLimit2"].get<float>();
    float limit = limit1;
    Quat twist = rotation;
    // With almost no swing the cross product is close to zero and gives no usable axis, so the
    // limit stays swingLimit1 and the whole rotation counts as twist.
    if (swing > 1e-4f) {
        const Vec3 axis = glm::normalize(glm::cross(main, moved));
        const float a1 = glm::dot(axis, secondary);
        const float a2 = glm::dot(axis, third);
        // The radius of the limit ellipse in the direction of this swing, in degrees. With limits
        // of 40 and 20, a swing about the secondary axis may reach 40, and one halfway between the
        // axes 1 / sqrt(0.5 / 1600 + 0.5 / 400), about 25.3.
        limit =
            1 / std::sqrt((a1 * a1 / (limit1 * limit1) + a2 * a2 / (limit2 * limit2)) / (a1 * a1 + a2 * a2));
        // The rotation is the twist followed by the swing, so undoing the swing from the left
        // leaves the twist about the main axis.
        twist = glm::inverse(glm::angleAxis(swing, axis)) * rotation;
    }
    const Vec3 turned = twist * secondary;
    // The signed angle from the secondary axis to its turned image: the cross product along the
    // main axis gives the sine, the dot product the cosine. This needs swingAxis to be
    // perpendicular to axis.
    const float twistAngle =
        degrees(std::atan2(glm::dot(glm::cross(secondary, turned), main), glm::dot(secondary, turned)));
    return std::max({degrees(swing) - limit, std::abs(twistAngle) - joint["twistLimit"].get<float>(), 0.0f});
}

// Tests the game's own controller and clips against the measurements in the rig file. MakePerson
// builds the body, PersonIn leads it into a state through the animator's parameters, and the sole
// and pelvis helpers turn the resulting pose into heights that are compared with a ground at y =
// 0.
class PersonMotionTest : public AnimFixture {
  protected:
    PersonMotionTest() : rig(ReadRig()) {
        // The base fixture has already set the root to the test fixtures. This has to replace it
        // before the controller is loaded here and before a person's animator loads the same one.
        resources::SetRoot(GAME_RESOURCES);
        controller = LoadController("Animation/NPC/NPC");
    }

    // A person like the game's: the 11 parts at rest below the root, where the animator and the
    // receiver of its events sit. An ended activity sets State back to idle, as the game does.
    struct Person {
        SceneObject* root = nullptr;
        std::map<std::string, SceneObject*> parts;
        EventReceiver* events = nullptr;
        Animator* animator = nullptr;
    };
    Person MakePerson() {
        Person p;
        p.root = runtime.scene().CreateObject("Person");
        // The rig must list a parent before its children: looking up a name not yet in the map
        // would insert a null pointer and pass that on as the parent.
        for (const Json& part : rig["parts"]) {
            const std::string parent = part["parent"];
            SceneObject* object =
                runtime.scene().CreateObject(part["name"], parent.empty() ? p.root : p.parts[parent]);
            object->transform().SetLocalPosition(ToVec3(part["position"]));
            p.parts[part["name"]] = object;
        }
        p.events = p.root->AddComponent<EventReceiver>();
        Animator** animator = &p.animator;
        p.events->Listen("StateEnd", [animator] { (*animator)->SetInteger("State", 0); });
        p.events->Listen("IdleEnd");
        p.root->SetActive(false);
        p.animator = p.root->AddComponent<Animator>();
        p.animator->controller.path = "Animation/NPC/NPC";
        p.root->SetActive(true);
        return p;
    }

    // Leads a fresh person from idle into a state the way the game does.
    Person PersonIn(const NpcState& state) {
        Person p = MakePerson();
        // One frame in idle first, so that what follows is a transition out of Idle and not the
        // choice of a first state.
        runtime.Frame(kFrame);
        // Run is asked for by its trigger alone and leaves State at its old value. Walk needs
        // State 1 and its trigger together; the others, Die included, follow from State.
        if (state.value == 100) {
            p.animator->SetTrigger("Run");
        } else {
            p.animator->SetInteger("State", state.value);
            if (state.value == 1) {
                p.animator->SetTrigger("Walk");
            }
        }
        // The person returned is thus already about 0.1 s past the request, which tests that
        // measure time from here must allow for.
        StepSeconds(0.1);
        return p;
    }

    // The lowest point of each sole, in world space.
    std::pair<Vec3, Vec3> Soles(const Person& p, const char* side) const {
        // The rig gives heel and toe in the space of the lower leg, so the shin's transform
        // carries them into the world. The side must be "Left" or "Right" as in the part names, or
        // at() throws.
        const Transform& shin = p.parts.at(std::string(side) + "LowerLeg")->transform();
        return {shin.TransformPoint(ToVec3(rig["soles"]["heel"])),
                shin.TransformPoint(ToVec3(rig["soles"]["toe"]))};
    }
    float LowestSole(const Person& p, const char* side) const {
        const auto [heel, toe] = Soles(p, side);
        return std::min(heel.y, toe.y);
    }
    // The lowest corner of the pelvis (the hip's collider box).
    float PelvisBottom(const Person& p) const {
        const Transform& hip = p.parts.at("Hip")->transform();
        const Vec3 centre = ToVec3(rig["pelvis"]["center"]);
        const Vec3 half = ToVec3(rig["pelvis"]["size"]) / 2.0f;
        float lowest = 1e9f;
        // The three low bits of the number choose the signs of x, y and z, so 5 (binary 101) is
        // the corner (+, -, +). All eight are tried because a tilted pelvis can have any of them
        // lowest.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            lowest = std::min(lowest, hip.TransformPoint(centre + sign * half).y);
        }
        return lowest;
    }

    Json rig;
    std::shared_ptr<const AnimatorController> controller;
};

TEST_F(PersonMotionTest, EveryNpcStateHasItsStateWhichTheGameReachesFromIdle) {
    ASSERT_NE(controller, nullptr);
    for (const NpcState& state : kStates) {
        SCOPED_TRACE(state.name);
        EXPECT_GE(controller->StateIndex(state.name), 0);
        EXPECT_EQ(PersonIn(state).animator->currentStateName(), state.name);
    }
}

TEST_F(PersonMotionTest, IdleRaisesIdleEndAtTheEndOfEveryLoop) {
    const float loop = LoadClip("Animation/NPC/Idle")->length;
    Person p = MakePerson();
    // The extra 0.05 s, three frames, lets a fifth event that comes slightly late still be
    // counted, while the sixth is almost a whole loop away.
    StepSeconds(5 * loop + 0.05);
    ASSERT_EQ(p.events->Count("IdleEnd"), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(p.events->times[static_cast<size_t>(i)], (i + 1) * loop, 2 * kFrame);
    }
}

TEST_F(PersonMotionTest, AnActivityThatEndsByItselfRaisesStateEndOnceAndTheOthersPlayUntilStateIsZero) {
    for (const std::string& name : kEnding) {
        SCOPED_TRACE(name);
        Person p = PersonIn(Named(name));
        // Runs a second past the end of the clip. In that time the receiver answers StateEnd by
        // setting State to 0, which leads back to Idle, and a second StateEnd would show up in the
        // count.
        StepSeconds(LoadClip("Animation/NPC/" + name)->length + 1.0);
        EXPECT_EQ(p.events->Count("StateEnd"), 1);
        EXPECT_EQ(p.animator->currentStateName(), "Idle");
    }
    for (const std::string& name : kLooping) {
        SCOPED_TRACE(name);
        Person p = PersonIn(Named(name));
        // A StateEnd would make the receiver set State to 0 and so end the activity; here the test
        // does that itself afterwards.
        StepSeconds(12);
        EXPECT_EQ(p.events->Count("StateEnd"), 0);
        EXPECT_EQ(p.animator->currentStateName(), name);
        p.animator->SetInteger("State", 0);
        StepSeconds(0.1);
        EXPECT_EQ(p.animator->currentStateName(), "Idle");
    }
}

TEST_F(PersonMotionTest, TheRunTriggerLeadsToRunFromEveryStateWhichNothingLeaves) {
    for (const NpcState& from : kStates) {
        for (const bool stateChanges : {false, true}) {
            SCOPED_TRACE(std::string(from.name) + (stateChanges ? " as State changes" : ""));
            Person p = PersonIn(from);
            if (stateChanges) {  // in the same frame another transition holds too
                // The new value has to differ from the current one to open a rival transition:
                // Idle gets 2, which leads to Smoking, and the others get 0, which leads to Idle.
                p.animator->SetInteger("State", from.value == 0 ? 2 : 0);
            }
            p.animator->SetTrigger("Run");
            // A single frame, so Run has to win at once over the transition that State has opened;
            // reaching it by way of another state would fail.
            runtime.Frame(kFrame);
            EXPECT_EQ(p.animator->currentStateName(), "Run");
        }
    }
    // One person goes through all the State values in turn, 101 for Die among them, each with the
    // Walk trigger set as well.
    Person p = PersonIn(Named("Run"));
    for (const NpcState& other : kStates) {
        p.animator->SetInteger("State", other.value);
        p.animator->SetTrigger("Walk");
        StepSeconds(0.05);
        EXPECT_EQ(p.animator->currentStateName(), "Run") << "State " << other.value;
    }
}

TEST_F(PersonMotionTest, AWalkStartsFromEveryStateButRunAndDieAndGoesOnWhenAskedAgain) {
    for (const NpcState& from : kStates) {
        if (from.value == 100 || from.value == 101) {
            continue;
        }
        SCOPED_TRACE(from.name);
        Person p = PersonIn(from);
        p.animator->SetInteger("State", 1);
        p.animator->SetTrigger("Walk");
        runtime.Frame(kFrame);
        EXPECT_EQ(p.animator->currentStateName(), "Walk");

        StepSeconds(0.5);
        const float before = p.animator->currentStateTime();
        p.animator->SetInteger("State", 1);  // a scenario sends the person on again
        p.animator->SetTrigger("Walk");
        runtime.Frame(kFrame);
        EXPECT_EQ(p.animator->currentStateName(), "Walk");
        // A restart would put the state time back to the start of the clip, below the value read
        // before the second request.
        EXPECT_GE(p.animator->currentStateTime(), before);

        p.animator->SetInteger("State", 0);  // arrived
        StepSeconds(0.1);
        EXPECT_EQ(p.animator->currentStateName(), "Idle");
    }
}

TEST_F(PersonMotionTest, EveryPoseStaysWithinTheRagdollsJointsAndOnTheGround) {
    for (const AnimatorState& state : controller->states) {
        if (!state.clip) {
            continue;  // Die holds whatever pose the person had
        }
        SCOPED_TRACE(state.name);
        Person p = MakePerson();
        // The binding poses the parts directly at a given time. No frame runs in the loop below,
        // so the animator can neither blend nor advance the pose under test.
        const ClipBinding binding(state.clip, *p.root);
        float lowestFoot = 1e9f;
        float highestStandingFoot = -1e9f;
        float lowestPelvis = 1e9f;
        // Samples 30 poses a second, about 60 for a clip of 2 s; what happens between two samples
        // is not seen.
        for (float t = 0; t <= state.clip->length; t += 1.0f / 30.0f) {
            binding.Apply(t);
            float worst = 0;
            std::string worstPart;
            // Keeps the worst joint of the pose, so that a failure names one part and one time.
            // The keys under "joints" must be part names.
            for (const auto& [part, joint] : rig["joints"].items()) {
                const float excess = JointExcess(joint, p.parts.at(part)->transform().localRotation());
                if (excess > worst) {
                    worst = excess;
                    worstPart = part;
                }
            }
            EXPECT_LE(worst, 1.0f) << worstPart << " at " << t << " s";
            const float left = LowestSole(p, "Left");
            const float right = LowestSole(p, "Right");
            lowestFoot = std::min({lowestFoot, left, right});
            // The lower foot is the one that carries the person, and the maximum over time shows
            // how far both were off the ground at once. Feet at 0.30 and 0.01 count as 0.01; a hop
            // with feet at 0.10 and 0.12 counts as 0.10 and exceeds the bound below.
            highestStandingFoot = std::max(highestStandingFoot, std::min(left, right));
            lowestPelvis = std::min(lowestPelvis, PelvisBottom(p));
        }
        EXPECT_GE(lowestFoot, -0.015f);  // no foot sinks
        EXPECT_GE(lowestPelvis, -0.015f);
        if (state.name != "Dance_06_Static") {       // the one that hops
            EXPECT_LE(highestStandingFoot, 0.015f);  // one foot always on the ground
        }
        if (state.name == "SittingOnGround") {
            // Together with the lower bound above, the lowest point the pelvis reaches must lie
            // between -0.015 and 0.03.
            EXPECT_LE(lowestPelvis, 0.03f);  // it sits on the ground
        }
    }
}

TEST_F(PersonMotionTest, PlantedFeetStayPutWhileThePersonWalksOrRunsAtItsSpeed) {
    struct Case {
        const NpcState& state;
        float speed;
    };
    const float walk = rig["walkSpeed"];
    const float run = rig["runSpeed"];
    const NpcState& walking = Named("Walk");
    const NpcState& running = Named("Run");
    // The slower cases need playback to follow the ground speed: at 0.8 of the walk speed, a cycle
    // played at its full rate would carry a planted foot backwards faster than the body moves
    // forwards, and it would slide.
    for (const Case& c :
         {Case{walking, walk}, Case{walking, 0.8f * walk}, Case{running, run}, Case{running, 0.85f * run}}) {
        SCOPED_TRACE(std::string(c.state.name) + " at " + std::to_string(c.speed));
        Person p = PersonIn(c.state);
        // Where each sole point touched the ground, while it stays there.
        std::map<std::string, Vec3> touched;
        float worstDrift = 0;
        int touchdowns = 0;
        for (int frame = 0; frame < 300; ++frame) {
            // Moved before the frame runs, so the animator measures this step and poses the person
            // at the new place; the soles read afterwards then belong to the same moment.
            p.root->transform().SetPosition(p.root->transform().position() + Vec3(0, 0, c.speed * kFrame));
            runtime.Frame(kFrame);
            // The first 60 frames are one second, which leaves 240 frames, or four seconds, to
            // measure.
            if (frame < 60) {
                continue;  // the cross-fade and the speed measurement settle
            }
            for (const char* side : {"Left", "Right"}) {
                const auto [heel, toe] = Soles(p, side);
                for (const auto& [name, point] :
                     {std::pair{std::string(side) + "Heel", heel}, {std::string(side) + "Toe", toe}}) {
                    // A point counts as lifted above 0.004. Forgetting its place then lets the
                    // next landing be measured from a new spot.
                    if (point.y > 0.004f) {
                        touched.erase(name);
                    } else if (auto at = touched.find(name); at == touched.end()) {
                        touched[name] = point;
                        ++touchdowns;
                    } else {
                        // Compared with the place of touchdown and not with the previous frame, so
                        // a slow, steady slide adds up. Height is left out.
                        worstDrift = std::max(
                            worstDrift, glm::length(Vec2(point.x - at->second.x, point.z - at->second.z)));
                    }
                }
            }
        }
        // Heel and toe count separately, so two landings of each of the four points already make
        // 8.
        EXPECT_GE(touchdowns, 8);  // both feet came down several times
        EXPECT_LT(worstDrift, 0.02f);
    }
}

}  // namespace
}  // namespace platform::anim
