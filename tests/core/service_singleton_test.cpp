#include <gtest/gtest.h>

#include "core/ServiceSingleton.h"

namespace longshot {
namespace {

using platform::log::Capture;

class Counter : public ServiceSingleton<Counter> {
  public:
    int inits = 0;

  protected:
    void Init() override {
        ServiceSingleton::Init();
        ++inits;
    }
};

class Other : public ServiceSingleton<Other> {};

class ServiceSingletonTest : public ::testing::Test {
  protected:
    platform::Runtime runtime;
    platform::Scene& scene = runtime.scene();
};

TEST_F(ServiceSingletonTest, FirstCopyStaysAndTheDuplicateObjectIsGoneAtOnce) {
    platform::SceneObject* first = scene.CreateObject("first");
    Counter* kept = first->AddComponent<Counter>();
    platform::SceneObject* second = scene.CreateObject("second");
    platform::Ref<platform::SceneObject> secondRef(second);
    Capture capture;
    EXPECT_EQ(second->AddComponent<Counter>(), nullptr);
    EXPECT_FALSE(secondRef);  // destroyed immediately, not at the end of the frame
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(Counter::instance(), kept);
    EXPECT_EQ(kept->InstanceID, kept->GetInstanceID());
    EXPECT_EQ(kept->inits, 1);  // a registered instance is returned without another Init
}

TEST_F(ServiceSingletonTest, CreatesAnObjectNamedAfterTheTypeOnFirstAccess) {
    EXPECT_FALSE(Other::IsInstance());
    Other* made = Other::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name(), "Other");
    EXPECT_TRUE(Other::IsInstance());
    EXPECT_EQ(Other::instance(), made);
    EXPECT_EQ(scene.rootCount(), 1);
}

TEST_F(ServiceSingletonTest, DestructionClearsTheSlotAndTheNextAccessSearchesAgain) {
    Counter* a = scene.CreateObject("a")->AddComponent<Counter>();
    EXPECT_EQ(Counter::instance(), a);
    scene.DestroyImmediate(&a->sceneObject());
    EXPECT_FALSE(Counter::IsInstance());
    Counter* made = Counter::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name(), "Counter");
}

TEST_F(ServiceSingletonTest, AfterQuitNothingIsCreatedAndTheErrorIsLogged) {
    Counter* a = scene.CreateObject("a")->AddComponent<Counter>();
    scene.BroadcastQuit();
    EXPECT_FALSE(Counter::IsInstance());
    // The copy in the scene is still found by the search, registered, and its own Init runs again.
    EXPECT_EQ(Counter::instance(), a);
    EXPECT_EQ(a->inits, 2);
    EXPECT_EQ(Counter::instance(), a);
    EXPECT_EQ(a->inits, 2);  // a registered instance is returned without a search
    scene.BroadcastQuit();
    scene.DestroyImmediate(&a->sceneObject());
    // ...but with none left, nothing is created.
    Capture capture;
    const int roots = scene.rootCount();
    EXPECT_EQ(Counter::instance(), nullptr);
    EXPECT_EQ(scene.rootCount(), roots);
    EXPECT_TRUE(capture.Contains("ServiceSingleton Instance Init ERROR - Counter"));
}

TEST_F(ServiceSingletonTest, DefaultLoadCompletesBeforeReturning) {
    Other* o = Other::instance();
    bool completed = false;
    o->Load([&] { completed = true; });
    EXPECT_TRUE(completed);
}

TEST(ServiceSingletonRuns, EachRunStartsWithAnEmptySlotThatMayCreate) {
    {
        platform::Runtime run;
        Counter::instance();
        run.Shutdown();  // the quit forbids creating for the rest of this run
        EXPECT_EQ(Counter::instance(), nullptr);
    }
    platform::Runtime next;
    EXPECT_FALSE(Counter::IsInstance());
    Counter* made = Counter::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().scene(), &next.scene());
}

}  // namespace
}  // namespace longshot
