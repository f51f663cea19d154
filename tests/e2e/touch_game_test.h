#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "e2e/game_test.h"
#include "platform/ui/canvas.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"

namespace longshot::testing_support {

// Plays the real game with real touches, as the player's finger (the held mouse) does: presses
// interface elements where they are drawn, drags to aim, zooms in with the HUD's button and taps.
class TouchGameTest : public GameTest {
  protected:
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
    // A tap on the middle of an interface element, such as a button.
    void Press(const platform::SceneObject& element) { Tap(CentreOf(element)); }
    void ZoomIn() {
        auto* hud = UIManager::instance()->GetUIStep<UIStep_InGame>(GameStep::InGame);
        Press(hud->zoomIn->sceneObject());
        game->StepFrames(60);  // the scope's zoom arrives
    }
    // Turns the rifle so that its camera looks at `point`, and lets it settle there.
    void AimAt(const platform::Vec3& point) {
        rifle->endLocalEulerAngle = rifle->LocalAnglesTowards(point);
        game->StepFrames(45);
    }
    // The stage's people stand still where they are; returns the one with `targetNo`.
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

}  // namespace longshot::testing_support
