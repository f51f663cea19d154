#include <gtest/gtest.h>

#include "e2e/game_test.h"
#include "platform/ui/canvas.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"

namespace longshot::testing_support {
namespace {

// Plays stage 1 with real touches: the player drags to aim, presses the zoom-in button and taps.
class PlayTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        stage = StageInLobby();
        ASSERT_NE(stage, nullptr);
        GameManager::instance()->InGame();
        rifle = stage->PlayerController();
        game->StepFrames(10);
    }

    // Where an interface element's centre is on the screen.
    platform::Vec2 CentreOf(const platform::SceneObject& element) {
        const std::optional<platform::Vec2> centre = platform::ui::Canvas::ScreenCentreOf(element);
        EXPECT_TRUE(centre) << element.name() << " is not on screen";
        return centre.value_or(platform::Vec2(0));
    }
    void Drag(platform::Vec2 from, platform::Vec2 to, int frames) {
        for (int i = 0; i <= frames; ++i) {
            game->Touch(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            game->StepFrames(1);
        }
        game->Release();
        game->StepFrames(1);
    }
    void Tap(platform::Vec2 at) {
        game->Touch(at);
        game->StepFrames(2);
        game->Release();
        game->StepFrames(1);
    }
    void ZoomIn() {
        auto* hud = UIManager::instance()->GetUIStep<UIStep_InGame>(GameStep::InGame);
        Tap(CentreOf(hud->zoomIn->sceneObject()));
        game->StepFrames(60);  // the scope's zoom arrives
    }
    // Turns the rifle so that its camera looks at `point`, and lets it settle there.
    void AimAt(const platform::Vec3& point) {
        const platform::Transform& post = *rifle->transform().parent();
        const platform::Vec3 eye = rifle->PlayerCamera()->transform().position();
        const platform::Quat local = glm::inverse(post.rotation()) * platform::LookRotation(point - eye);
        rifle->endLocalEulerAngle = platform::ToEuler(local);
        game->StepFrames(45);
    }
    // The stage's people stand still where they are, the one with `targetNo` in the open.
    NPCController* Freeze(int targetNo) {
        stage->CanMove(false);
        for (const auto& npc : stage->npcControllers) {
            if (npc->TargetNo() == targetNo) {
                return npc.get();
            }
        }
        return nullptr;
    }
    platform::Vec3 Chest(const NPCController& npc) {
        return npc.RagdollController()->GetRagdollRigidbody(BodyPart::Spine)->transform().position() +
               platform::Vec3(0, 0.2f, 0);
    }
    const platform::Vec2 kView{640, 360};  // the middle of the screen: the 3D view

    StageController* stage = nullptr;
    PlayerController* rifle = nullptr;
};

TEST_F(PlayTest, DraggingPansTheRifleAndTheZoomButtonRaisesTheScope) {
    const float yaw = rifle->transform().localEulerAngles().y;
    Drag(kView, kView + platform::Vec2(200, 0), 10);
    game->StepFrames(30);
    EXPECT_GT(std::remainder(rifle->transform().localEulerAngles().y - yaw, 360.0f), 5);
    ZoomIn();
    EXPECT_EQ(GameManager::instance()->SniperState(), SniperState::Scope);
    EXPECT_NEAR(rifle->PlayerCamera()->fieldOfView, rifle->zoomFovValue, 0.05f);
}

TEST_F(PlayTest, ATapThatKillsTheOnlyTargetPlaysTheBulletCameraAndClearsTheStage) {
    ASSERT_EQ(GameManager::instance()->targetList.size(), 1u);
    NPCController* target = Freeze(0);
    ASSERT_NE(target, nullptr);
    ZoomIn();
    AimAt(Chest(*target));
    Tap(kView);
    EXPECT_FLOAT_EQ(game->runtime().time().timeScale, 0.05f);
    EXPECT_TRUE(GameManager::instance()->actionCamera->sceneObject().activeSelf());
    ASSERT_TRUE(game->StepUntil([&] { return target->IsDead(); }, 60 * 60));
    ASSERT_TRUE(game->StepUntil([&] { return GameManager::instance()->currentGameStep == GameStep::Result; },
                                60 * 60));
    EXPECT_TRUE(GameManager::instance()->gameResult);
    EXPECT_FLOAT_EQ(game->runtime().time().timeScale, 1.0f);
}

TEST_F(PlayTest, AShotThatKillsACivilianFailsTheStage) {
    NPCController* civilian = Freeze(-1);
    ASSERT_NE(civilian, nullptr);
    ZoomIn();
    AimAt(Chest(*civilian));
    Tap(kView);
    ASSERT_TRUE(game->StepUntil([&] { return civilian->IsDead(); }, 60 * 5));
    EXPECT_EQ(GameManager::instance()->currentGameStep, GameStep::Result);
    EXPECT_FALSE(GameManager::instance()->gameResult);
}

TEST_F(PlayTest, AShotIntoAWallMakesEverybodyRunAndEveryScenarioStop) {
    ZoomIn();
    const platform::SceneObject* building = stage->sceneObject().Find("Buildings")->child(3);
    AimAt(building->transform().position());
    Tap(kView);
    game->StepFrames(30);
    for (const auto& npc : stage->npcControllers) {
        EXPECT_EQ(npc->CurrentState(), NPCState::Run) << npc->sceneObject().name();
    }
    for (const auto& scenario : stage->scenarios) {
        EXPECT_FALSE(scenario->enabled());
    }
    EXPECT_EQ(GameManager::instance()->currentGameStep, GameStep::InGame);
}

}  // namespace
}  // namespace longshot::testing_support
