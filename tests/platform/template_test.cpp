/*
 * Builds scene trees from JSON templates and checks the result, the order of the hooks and the
 * refusals. Each test writes its templates under a resource root of its own and calls Instantiate,
 * which turns a resource name into a tree or returns null and logs the reason. The Walker
 * component is the probe: its Fields table ties JSON keys to members of many kinds, and its hooks
 * write to the shared Calls() log. The fixture sets the root and registers Walker before the first
 * Instantiate.
 */
#include "platform/scene/template.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/recorder.h"

namespace platform {
namespace {

using testing_support::Calls;

// A plain struct as list element: it has its own field table, so a JSON list of objects can be
// read into a vector of it.
struct Waypoint {
    Vec3 at{0};
    float weight = 0;
    static void Fields(FieldTable<Waypoint>& t) {
        t.Add("at", &Waypoint::at).Add("weight", &Waypoint::weight);
    }
};

enum class Mood { Calm = 0, Panic = 1 };

// Covers numbers, text, an enum, a colour, a rotation, a list and references, so one component
// exercises all these conversions from JSON.
struct Walker : Component {
    float speed = 1;
    int lives = 0;
    bool brave = false;
    std::string title;
    Mood mood = Mood::Calm;
    Color tint;
    Quat facing = kIdentity;
    std::vector<Waypoint> route;
    Ref<SceneObject> home;
    Ref<Walker> buddy;
    ResourcePath spawn;

    // The strings are the JSON keys, and a key with no entry, such as sped, is refused.
    static void Fields(FieldTable<Walker>& t) {
        t.Add("speed", &Walker::speed)
            .Add("lives", &Walker::lives)
            .Add("brave", &Walker::brave)
            .Add("title", &Walker::title)
            .Add("mood", &Walker::mood)
            .Add("tint", &Walker::tint)
            .Add("facing", &Walker::facing)
            .Add("route", &Walker::route)
            .Add("home", &Walker::home)
            .Add("buddy", &Walker::buddy)
            .Add("spawn", &Walker::spawn);
    }
    void OnCreated() override { Calls().push_back(sceneObject().name() + ".created"); }
    void OnStarted() override { Calls().push_back(sceneObject().name() + ".started"); }
};

// GoogleTest makes a new fixture object for each test, so each has a runtime of its own; TearDown
// deletes the folder while that runtime still exists.
class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Calls().clear();
        // The process id and test name keep roots apart: two tests write different Prefabs/Walker
        // files, and these must not share a path.
        root_ = std::filesystem::temp_directory_path() /
                ("longshot-template-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        resources::SetRoot(root_);
        ComponentRegistry::Get().Add<Walker>("Walker");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Takes the same resource name as Instantiate; FileOf turns it into the path of the file.
    void Write(const std::string& resource, const std::string& text) {
        const auto file = resources::FileOf(resource);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path root_;
    Runtime runtime;
};

TEST_F(TemplateTest, BuildsTheTreeWithFieldsReferencesAndNestedTemplates) {
    Write("Prefabs/Hat", R"({"name": "Hat", "position": [0, 2, 0]})");
    Write("Prefabs/Walker", R"({
      "name": "Walker", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [{"type": "Walker", "speed": 2.5, "lives": 3, "brave": true, "title": "Bob", "mood": 1,
                      "tint": "#ff000080", "facing": [0, 180, 0],
                      "route": [{"at": [1, 0, 0], "weight": 30}, {"at": [0, 0, 5], "weight": 70}],
                      "home": "Body/Head", "buddy": "Friend", "spawn": "Prefabs/Hat"}],
      "children": [
        {"name": "Body", "children": [{"name": "Head", "active": false}]},
        {"name": "Friend", "components": [{"type": "Walker", "enabled": false, "home": "."}]},
        {"template": "Prefabs/Hat", "name": "TopHat", "position": [0, 3, 0]}
      ]})");

    SceneObject* walker = Instantiate("Prefabs/Walker");
    ASSERT_NE(walker, nullptr);
    auto* w = walker->GetComponent<Walker>();
    EXPECT_FLOAT_EQ(w->speed, 2.5f);
    EXPECT_EQ(w->lives, 3);
    EXPECT_TRUE(w->brave);
    EXPECT_EQ(w->title, "Bob");
    EXPECT_EQ(w->mood, Mood::Panic);
    // The last pair of hex digits is alpha: 80 is 128, so 128/255.
    EXPECT_EQ(w->tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_NEAR(ToEuler(w->facing).y, 180.0f, 1e-3f);
    ASSERT_EQ(w->route.size(), 2u);
    EXPECT_FLOAT_EQ(w->route[1].weight, 70.0f);
    EXPECT_EQ(w->home.get(), walker->Find("Body/Head"));
    // The field wants a Walker but the JSON names an object, so the component on Friend is taken.
    EXPECT_EQ(w->buddy.get(), walker->Find("Friend")->GetComponent<Walker>());
    EXPECT_FALSE(w->buddy->enabled());
    // The path "." is the root of the template, not Friend, which holds the field.
    EXPECT_EQ(w->buddy->home.get(), walker);
    EXPECT_EQ(w->spawn.path, "Prefabs/Hat");
    EXPECT_EQ(walker->tag(), "Player");
    EXPECT_FALSE(walker->Find("Body/Head")->activeSelf());
    // The Hat template says y = 2; the entry that instances it says 3 and wins.
    EXPECT_FLOAT_EQ(walker->Find("TopHat")->transform().localPosition().y, 3.0f);
    EXPECT_NEAR(walker->transform().lossyScale().x, 2.0f, 1e-5f);

    // A second instance is a separate tree.
    SceneObject* again = Instantiate("Prefabs/Walker", walker);
    ASSERT_NE(again, nullptr);
    // Each tree resolves Body/Head within itself, so the two references differ.
    EXPECT_NE(again->GetComponent<Walker>()->home.get(), w->home.get());
}

TEST_F(TemplateTest, AnInstanceOverridesOnlyTheFieldsItListsOnItsRootComponents) {
    Write("Prefabs/Walker", R"({"name": "Walker", "components": [{"type": "Walker", "speed": 2, "lives": 3,
                                  "route": [{"at": [1, 0, 0]}, {"at": [2, 0, 0]}], "home": "Body"}],
                                "children": [{"name": "Body"}]})");
    Write("Prefabs/Street", R"({"name": "Street", "children": [
        {"name": "Corner"},
        {"template": "Prefabs/Walker", "name": "Bob", "components": [{"type": "Walker", "enabled": false,
          "lives": 9, "route": [{"at": [0, 0, 7]}], "buddy": "Ann"}]},
        {"template": "Prefabs/Walker", "name": "Ann"}]})");

    SceneObject* street = Instantiate("Prefabs/Street");
    ASSERT_NE(street, nullptr);
    auto* bob = street->Find("Bob")->GetComponent<Walker>();
    auto* ann = street->Find("Ann")->GetComponent<Walker>();
    EXPECT_FALSE(bob->enabled());
    EXPECT_EQ(bob->lives, 9);
    EXPECT_FLOAT_EQ(bob->speed, 2.0f);  // not listed: the template's value
    ASSERT_EQ(bob->route.size(), 1u);   // a list is replaced whole
    EXPECT_FLOAT_EQ(bob->route[0].at.z, 7.0f);
    EXPECT_EQ(bob->buddy.get(), ann);                      // a path from the street's root
    EXPECT_EQ(bob->home.get(), street->Find("Bob/Body"));  // the instance's own references stay
    // Ann comes from the same template, and Bob's override did not change it: 3, not 9.
    EXPECT_EQ(ann->lives, 3);

    Write("Prefabs/Bad", R"({"children": [{"template": "Prefabs/Walker",
                                           "components": [{"type": "Walker", "sped": 1}]}]})");
    log::Capture typo;
    EXPECT_EQ(Instantiate("Prefabs/Bad"), nullptr);
    // The pointer counts from zero in the instancing file: first child, first component, then the
    // misspelt key.
    EXPECT_TRUE(typo.Contains("/children/0/components/0/sped"));

    Write("Prefabs/Plain", R"({"name": "Plain"})");
    Write("Prefabs/BadTarget",
          R"({"children": [{"template": "Prefabs/Plain", "components": [{"type": "Walker"}]}]})");
    log::Capture missing;
    EXPECT_EQ(Instantiate("Prefabs/BadTarget"), nullptr);
    // An override can only change a component the template already has; it does not add one.
    EXPECT_TRUE(missing.Contains("has no Walker to override"));
}

TEST_F(TemplateTest, CreationHooksOfTheWholeTreeComeBeforeAnyStart) {
    Write("Prefabs/Pair", R"({"name": "A", "components": [{"type": "Walker"}],
                              "children": [{"name": "B", "components": [{"type": "Walker"}]}]})");
    ASSERT_NE(Instantiate("Prefabs/Pair"), nullptr);
    // No frame has run yet, so the creation hooks come from Instantiate itself, parent before
    // child. The starts wait for the first Frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.created", "B.created"}));
    runtime.Frame(0.016f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.created", "B.created", "A.started", "B.started"}));
}

TEST_F(TemplateTest, RefusesBadTemplatesNamingTheFileAndPointer) {
    // The second string is what the log has to contain. For the two texts that fail in parsing it
    // is part of the parser's message instead of a JSON pointer.
    struct Case {
        const char* text;
        const char* pointer;
    };
    // In the buddy case Plain exists but carries no Walker, so the reference still fails.
    const Case cases[] = {
        {R"({"name": "x", )", "byte"},
        {R"({"position": [1e999, 0, 0]})", "number overflow"},
        {R"({"components": [{"type": "Nope"}]})", "/components/0/type"},
        {R"({"components": [{"type": "Walker", "sped": 1}]})", "/components/0/sped"},
        {R"({"components": [{"type": "Walker", "speed": "fast"}]})", "/components/0/speed"},
        {R"({"components": [{"type": "Walker", "route": [{"at": [1, 2]}]}]})", "/components/0/route/0/at"},
        {R"({"components": [{"type": "Walker", "home": "Nowhere"}]})", "/components/0/home"},
        {R"({"components": [{"type": "Walker", "buddy": "Plain"}], "children": [{"name": "Plain"}]})",
         "/components/0/buddy"},
        {R"({"components": [{"type": "Walker", "spawn": "Prefabs/Missing"}]})", "/components/0/spawn"},
        {R"({"children": [{"template": "Prefabs/Missing"}]})", "/children/0/template"},
        {R"({"colour": 1})", "/colour"},
        // Bad10 instances itself below its root.
        {R"({"children": [{"name": "Again", "template": "Prefabs/Bad10"}]})", "/children/0"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A file of its own for each case: parsed files are kept for the process.
        const std::string name = "Bad" + std::to_string(index++);
        Write("Prefabs/" + name, c.text);
        log::Capture capture;
        EXPECT_EQ(Instantiate("Prefabs/" + name), nullptr);
        EXPECT_TRUE(capture.Contains(name + ".json")) << capture.lines().front().text;
        EXPECT_TRUE(capture.Contains(c.pointer)) << capture.lines().front().text;
        // A refusal must not leave a half-built tree in the scene, which would also upset the next
        // case.
        EXPECT_EQ(runtime.scene().rootCount(), 0);
    }
    log::Capture capture;
    EXPECT_EQ(Instantiate("Prefabs/Absent"), nullptr);
    EXPECT_TRUE(capture.Contains("no such resource"));
}

TEST_F(TemplateTest, RefusesTreesTooDeepToBuild) {
    // A template that instances itself through a child, and objects nested past the level limit.
    Write("Prefabs/Loop", R"({"name": "Loop", "children": [{"template": "Prefabs/Loop"}]})");
    std::string deep = R"({"name": "Deep"})";
    for (int level = 0; level < 100; ++level) {
        // Each pass wraps the text in another object, so 100 passes put Deep at level 101.
        deep = R"({"children": [)" + deep + "]}";
    }
    Write("Prefabs/Deep", deep);
    // The messages tell the two limits apart: one is about templates inside templates, the other
    // about objects nested in a single file.
    for (const auto& [resource, problem] :
         {std::pair{"Prefabs/Loop", "templates nest too deep"}, std::pair{"Prefabs/Deep", "levels deep"}}) {
        log::Capture capture;
        // Returning at all matters here, since unchecked expansion of Loop would never end.
        EXPECT_EQ(Instantiate(resource), nullptr);
        EXPECT_TRUE(capture.Contains(problem)) << resource;
    }
}

}  // namespace
}  // namespace platform
