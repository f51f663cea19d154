/*
 * Sends the game's own bullets down a cleared street and checks what they strike, when pooled
 * bullets and effects come back, and how the rifle answers aims and taps. ShotTest places people
 * and walls and launches bullets straight from the pool, without the rifle; RifleTest builds on it
 * and works the player's rifle through touches and direct calls. Many distances are chosen against
 * the length of a bullet's step, 10 m a frame at normal speed and 0.5 m in slow motion. Frames are
 * stepped between placing people and firing at them.
 */
#include <gtest/gtest.h>

#include "e2e/game_test.h"
#include "platform/physics/collider.h"
#include "platform/scene/template.h"
#include "shooting/BulletManager.h"
#include "shooting/EffectManager.h"
#include "shooting/PlayerController.h"

namespace longshot::testing_support {
namespace {

// The bullet on a cleared street of the real game: the stage's own people are put away, and the
// tests place people and walls where the shot goes.
class ShotTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        stage = StageInLobby();
        ASSERT_NE(stage, nullptr);
        ClearStreet(*stage);
    }

    // The states and the target number are set before Initialize, and the person then joins the
    // stage's own list. A target number of -1 makes a civilian; targets are numbered from 0.
    NPCController* Person(const platform::Vec3& at, int targetNo = -1) {
        platform::SceneObject* o = platform::Instantiate("Prefabs/NPC/Person", &stage->sceneObject());
        o->transform().SetPosition(at);
        auto* npc = o->GetComponent<NPCController>();
        npc->npcStates = {NPCState::Idle};
        npc->targetNo = targetNo;
        npc->Initialize();
        stage->npcControllers.emplace_back(npc);
        return npc;
    }
    void Wall(const platform::Vec3& at) {
        platform::SceneObject* o = platform::CreateObject("Wall", &stage->sceneObject());
        o->transform().SetPosition(at);
        // Only 0.3 m thick along the bullet's path, far less than one step, so a bullet that
        // tested just its positions could jump over it. Placed at a height of 2, the box reaches
        // from the ground to 4 m.
        o->AddComponent<platform::BoxCollider>()->SetSize({0.3f, 4, 4});
    }
    // A bullet launched along +x at chest height from `from`.
    Bullet* Fire(const platform::Vec3& from) {
        Bullet* bullet = BulletManager::instance()->GenerateBullet();
        bullet->Initialize(from, {1, 0, 0});
        return bullet;
    }
    size_t Idle() const { return BulletManager::instance()->bulletList.size(); }
    int EffectsOut(EffectType type) {
        int out = 0;
        for (Effect* e : AllEffects()) {
            // The condition adds 0 or 1. An effect counts only while it and its parents are
            // active, which leaves out those resting in the pool.
            out += e->effectType == type && e->sceneObject().activeInHierarchy();
        }
        return out;
    }
    // Searches the whole scene, because an effect hangs under the parent given to its Initialize
    // and can therefore be anywhere in the tree.
    std::vector<Effect*> AllEffects() {
        std::vector<Effect*> found;
        CollectEffects(game->runtime().scene(), found);
        return found;
    }
    static void CollectEffects(platform::Scene& scene, std::vector<Effect*>& found) {
        for (int i = 0; i < scene.rootCount(); ++i) {
            Collect(*scene.root(i), found);
        }
    }
    static void Collect(platform::SceneObject& o, std::vector<Effect*>& found) {
        if (auto* e = o.GetComponent<Effect>()) {
            found.push_back(e);
        }
        for (int i = 0; i < o.childCount(); ++i) {
            Collect(*o.child(i), found);
        }
    }

    StageController* stage = nullptr;
    const platform::Vec3 kChest{0, 1.3f, 0};
};

TEST_F(ShotTest, ABulletStrikesEveryPersonBeforeTheWallThenStopsThere) {
    NPCController* first = Person({0, 0, 0});
    NPCController* second = Person({3, 0, 0});
    Wall({8, 2, 0});
    NPCController* behind = Person({12, 0, 0});
    game->StepFrames(2);
    const size_t idle = Idle();
    // The second person at 3 and the wall at 8 are closer together than one 10 m step, so a single
    // step may have to tell what comes before the wall from what stands behind it.
    Bullet* bullet = Fire(kChest + platform::Vec3(-30, 0, 0));
    EXPECT_EQ(Idle(), idle - 1);
    game->StepSeconds(0.5);
    EXPECT_TRUE(first->IsDead());
    EXPECT_TRUE(second->IsDead());
    EXPECT_FALSE(behind->IsDead());
    EXPECT_FALSE(bullet->sceneObject().activeSelf());
    EXPECT_EQ(Idle(), idle);                      // back in the pool
    // A lower bound, since a bullet can pass through more than one collider of the same person.
    EXPECT_GE(EffectsOut(EffectType::OnHit), 2);  // one per collider struck
    EXPECT_EQ(EffectsOut(EffectType::BulletHitGround), 1);
    EXPECT_EQ(behind->CurrentState(), NPCState::Run);  // the strikes made everybody flee
}

TEST_F(ShotTest, EveryStretchOfThePathIsTestedFromTheMuzzleOnAndAcrossSlowMotion) {
    // A person right in front of the muzzle, inside the first step.
    NPCController* close = Person({0, 0, 0});
    game->StepFrames(2);
    Fire(kChest + platform::Vec3(-1.5f, 0, 0));
    game->StepFrames(3);
    EXPECT_TRUE(close->IsDead());

    // Slow motion (0.5 m a frame) for 10 m, then normal speed (10 m a frame): the person 15 m out
    // lies beyond the last slow look-ahead and short of the first long step's position.
    NPCController* far = Person({0, 0, 6});
    game->StepFrames(2);
    GameManager::instance()->SetTimeScale(true);
    Fire(kChest + platform::Vec3(-15, 0, 6));
    // The slow frames bring the bullet to about x = -5, with the person at 0 still ahead. The
    // first normal step ends near x = 5, already past them, so only a test of the stretch between
    // finds them.
    game->StepFrames(21);
    EXPECT_FALSE(far->IsDead());
    GameManager::instance()->SetTimeScale(false);
    game->StepFrames(3);
    EXPECT_TRUE(far->IsDead());
}

TEST_F(ShotTest, ABulletThatMeetsNothingComesBackAfterItsLifetime) {
    game->StepFrames(2);
    const size_t idle = Idle();
    Bullet* bullet = BulletManager::instance()->GenerateBullet();
    // Launched straight up from 50 m, where there is nothing to strike.
    bullet->Initialize({0, 50, 0}, {0, 1, 0});
    // The two waits bracket the lifetime: still flying 0.1 s before its end, back in the pool 0.1
    // s after it.
    game->StepSeconds(bullet->lifeTime - 0.1);
    EXPECT_TRUE(bullet->sceneObject().activeSelf());
    game->StepSeconds(0.2);
    EXPECT_FALSE(bullet->sceneObject().activeSelf());
    EXPECT_EQ(Idle(), idle);
    EXPECT_EQ(EffectsOut(EffectType::BulletHitGround), 0);

    // An empty pool makes one more and stays empty until it comes back.
    BulletManager& pool = *BulletManager::instance();
    std::vector<Bullet*> taken;
    // Draining through GenerateBullet works for a pool of any size, as each call takes one bullet
    // off the list.
    while (!pool.bulletList.empty()) {
        taken.push_back(pool.GenerateBullet());
    }
    EXPECT_NE(pool.GenerateBullet(), nullptr);
    EXPECT_TRUE(pool.bulletList.empty());
}

TEST_F(ShotTest, ThePredictionSeesLivingTargetsWithinAHundredUnitsThroughWalls) {
    NPCController* civilian = Person({0, 0, 0});
    Wall({4, 2, 0});
    NPCController* target = Person({8, 0, 0}, 0);
    NPCController* farTarget = Person({0, 0, 10}, 1);
    game->StepFrames(2);
    Bullet* bullet = Fire(kChest + platform::Vec3(-20, 0, 0));
    // Asked before any frame is stepped, so the bullet is still at x = -20 and the target 28 units
    // away. The other target stands at z = 10, off this line.
    EXPECT_EQ(bullet->CheckHitTarget(), target);  // past the civilian and the wall
    Bullet* far = BulletManager::instance()->GenerateBullet();
    // One unit over the limit leaves room for the body's own thickness, which brings its surface
    // nearer than its centre.
    far->Initialize(kChest + platform::Vec3(-101, 0, 10), {1, 0, 0});
    EXPECT_EQ(far->CheckHitTarget(), nullptr);  // 101 units away
    (void)civilian;
    (void)farTarget;
}

TEST_F(ShotTest, ABulletCameraShotThatStrikesNothingGivesThePlayerTheViewBack) {
    game->StepFrames(2);
    GameManager& gm = *GameManager::instance();
    Bullet* bullet = BulletManager::instance()->GenerateBullet();
    bullet->Initialize({0, 50, 0}, {0, 1, 0});
    // Sets up by hand the state of a shot followed by the bullet camera: the marked bullet, the
    // active camera and slow motion. The end of the bullet's life has to undo all three and switch
    // the player's camera on again.
    bullet->ActionBullet(true);
    gm.SetActionCameraActive(true);
    gm.SetTimeScale(true);
    game->StepSeconds(bullet->lifeTime + 0.1);
    EXPECT_FALSE(bullet->ActionBullet());
    EXPECT_FLOAT_EQ(game->runtime().time().timeScale, 1.0f);
    EXPECT_FALSE(gm.actionCamera->sceneObject().activeSelf());
    EXPECT_TRUE(stage->PlayerController()->PlayerCamera()->sceneObject().activeSelf());
}

TEST_F(ShotTest, EffectsComeBackToTheirPoolUprightOnTheSurfaceAndDieWithTheirParent) {
    EffectManager& effects = *EffectManager::instance();
    platform::SceneObject* post = platform::CreateObject("Post", &stage->sceneObject());
    Effect* first = effects.GenerateEffect(EffectType::BulletHitGround);
    // The rotation passed in is tilted on all three axes, yet with an upward normal the effect
    // must stand unrotated: the surface normal decides how it stands.
    first->Initialize(&post->transform(), {1, 2, 3}, platform::FromEuler({30, 40, 50}), {0, 1, 0});
    EXPECT_LT(glm::angle(first->transform().rotation() * glm::inverse(platform::kIdentity)), 1e-4f);
    Effect* second = effects.GenerateEffect(EffectType::BulletHitGround);
    EXPECT_NE(second, first);  // both out at once
    second->Initialize(&post->transform(), {0, 0, 0}, platform::kIdentity, {1, 0, 0});
    EXPECT_LT(glm::distance(second->transform().up(), platform::Vec3(1, 0, 0)), 1e-4f);
    game->StepSeconds(first->lifeTime + 0.1);
    // Comparing pointers proves that the object was reused and not made anew; of the two that were
    // out, the first one taken is handed out first.
    EXPECT_EQ(effects.GenerateEffect(EffectType::BulletHitGround), first);  // back, and reused

    Effect* doomed = effects.GenerateEffect(EffectType::OnHit);
    doomed->Initialize(&post->transform(), {0, 0, 0}, platform::kIdentity, {0, 1, 0});
    // The Ref turns empty when its effect is destroyed, where a plain pointer would dangle.
    const platform::Ref<Effect> watched(doomed);
    platform::Destroy(post);
    game->StepSeconds(doomed->lifeTime + 0.1);
    EXPECT_FALSE(watched);                                          // gone with its parent, never returned
    EXPECT_NE(effects.GenerateEffect(EffectType::OnHit), nullptr);  // a new one is made
}

// The rifle on the stage's post, with the bounds of the clamping table.
class RifleTest : public ShotTest {
  protected:
    void SetUp() override {
        ShotTest::SetUp();
        rifle = stage->PlayerController();
        ASSERT_NE(rifle, nullptr);
        // Fixed here so that the expected angles in the table do not depend on the stage's data.
        rifle->bounds = {30, 60};
        GameManager::instance()->InGame();
        game->StepFrames(30);
    }
    // The rifle turns towards endLocalEulerAngle over several frames, so the aim can be checked
    // only after it has had time to arrive.
    void Settle(const platform::Vec3& aim) {
        rifle->endLocalEulerAngle = aim;
        game->StepFrames(60);
    }
    // A shot is recognised by the value it leaves in curFireRate, not by a bullet, so checks that
    // expect no shot have to come before the first one fired.
    bool Fired() const { return rifle->curFireRate > 0; }

    PlayerController* rifle = nullptr;
};

TEST_F(RifleTest, TheAimIsClampedWithinItsBoundsFromStraightAhead) {
    // The bounds allow 30 degrees up or down and 60 to either side. Angles read back as 0 to 360,
    // so -40 is held at -30 and shows as 330, and -70 becomes -60, shown as 300. Roll is dropped:
    // {10, 20, 30} settles at {10, 20} with z at 0.
    const std::pair<platform::Vec3, platform::Vec2> cases[] = {
        {{40, 0, 0}, {30, 0}}, {{-40, 0, 0}, {330, 0}},  {{0, -70, 0}, {0, 300}},
        {{0, 50, 0}, {0, 50}}, {{10, 20, 30}, {10, 20}},
    };
    for (const auto& [aim, expected] : cases) {
        Settle(aim);
        const platform::Vec3 e = rifle->transform().localEulerAngles();
        // Angles compared round the circle: 359.99 is 0.
        const auto off = [](float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); };
        EXPECT_LT(off(e.x, expected.x), 0.05f) << aim.x << "," << aim.y << ": " << e.x;
        EXPECT_LT(off(e.y, expected.y), 0.05f) << aim.x << "," << aim.y << ": " << e.y;
        EXPECT_LT(off(e.z, 0), 0.05f);
    }
}

TEST_F(RifleTest, DraggingAimsFromTheCurrentOrientation) {
    Settle({0, 0, 0});
    rifle->prevTouchPosition = {100, 100};
    rifle->CameraMove(platform::Vec2(200, 100));  // 100 pixels right
    EXPECT_NEAR(rifle->endLocalEulerAngle.y, 100 * rifle->normalDPI, 1e-3f);
    // CameraMove remembers the last position itself, so this is a move of 50 pixels straight up
    // from (200, 100). A rising view means a negative x angle.
    rifle->CameraMove(platform::Vec2(200, 150));  // then up: the view rises
    EXPECT_LT(rifle->endLocalEulerAngle.x, 0);
    const platform::Vec3 target = rifle->endLocalEulerAngle;
    rifle->CameraMove(platform::Vec2(200, 150));  // no movement, no new target
    EXPECT_EQ(rifle->endLocalEulerAngle, target);
}

TEST_F(RifleTest, OnlyAShortStillTapInTheArrivedScopeFires) {
    // The pointer goes from `down` to `up` in equal parts, one a frame: 600 to 660 in 3 frames
    // passes 620 and 640. It is held for one frame more than `frames` before the release.
    const auto tap = [&](platform::Vec2 down, platform::Vec2 up, int frames) {
        game->Touch(down);
        game->StepFrames(1);
        for (int i = 0; i < frames; ++i) {
            game->Touch(down + (up - down) * (static_cast<float>(i + 1) / static_cast<float>(frames)));
            game->StepFrames(1);
        }
        game->Release();
        game->StepFrames(1);
    };
    tap({600, 300}, {600, 300}, 3);
    EXPECT_FALSE(Fired()) << "the crosshair view fires nothing";

    GameManager::instance()->ChangeSniperState(SniperState::Scope);
    tap({600, 300}, {600, 300}, 3);
    EXPECT_FALSE(Fired()) << "the zoom was still moving";
    game->StepFrames(60);
    tap({600, 300}, {660, 300}, 3);
    EXPECT_FALSE(Fired()) << "a 60-pixel move is a drag";
    // shootTime is in seconds, so times 60 gives frames; 5 more put the hold clearly past the
    // limit.
    tap({600, 300}, {600, 300}, static_cast<int>(rifle->shootTime * 60) + 5);
    EXPECT_FALSE(Fired()) << "too long for a tap";
    // A drift of 10 pixels still counts as a still tap, so the limit for a drag lies between 10
    // and 60.
    tap({600, 300}, {610, 300}, 3);
    EXPECT_TRUE(Fired());

    // Shoot is called directly, twice with no frame between, so no time passes between the first
    // kick and the second.
    rifle->curFireRate = 0;
    rifle->Shoot();
    rifle->Shoot();
    EXPECT_GT(rifle->curKickPower, rifle->kickPower);  // quick shots add their kick
}

}  // namespace
}  // namespace longshot::testing_support
