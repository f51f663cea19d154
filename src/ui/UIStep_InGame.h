#pragma once

#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/anim/animator.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/UIStep.h"
#include "ui/UI_PointerEventHandler.h"
#include "ui/UI_TweenAlpha.h"

namespace longshot {

// The heads-up display of play: a portrait row of the stage's targets with their kill markers, the
// stage timer with its low-time warning, the crosshair and scope pages, the zoom-in area and the
// zoom-out button, and two edge areas that keep the rifle panning while a finger rests on them.
class UIStep_InGame : public UIStep {
  public:
    void Initialize() override;
    void OnEnter(const StepParameters& parameters) override;
    void OnExit() override;

    void SetSniperUI(longshot::SniperState sniperState);
    // Whether the zoom-in area or the zoom-out button is on screen to be pressed (the HUD shown,
    // the sniper state's page up, no finger dragging).
    bool ZoomInShown() const { return zoomIn && zoomIn->sceneObject().activeInHierarchy(); }
    bool ZoomOutShown() const {
        return zoomOutButton && zoomOutButton->interactable &&
               zoomOutButton->sceneObject().activeInHierarchy();
    }
    // Swaps the zoom-in area for the drag indicator while a finger is down on the play area.
    void SetMoveUI(bool move);
    // Writes the timer ("1:15:50" for 75.5 s) and starts the warning on crossing 10 s downwards.
    void SetTimeText(float time);
    void TargetKill(int targetNo);
    void SetAnimation(int targetNo, const std::string& trigger);
    void SetAnimation(int targetNo, int state);
    void SetTarget();
    void SetCharacterItem(int targetNo, BodyPart bodyPart, ItemType itemType);
    platform::Transform* GetRagdollController(int targetNo, BodyPart bodyPart) const;

    platform::Ref<platform::SceneObject> chararcterObject;
    std::vector<platform::Ref<platform::anim::Animator>> characters;
    std::vector<platform::Ref<platform::render::SkinnedMeshRenderer>> meshRenderers;
    std::vector<platform::Ref<platform::ui::Text>> killTexts;
    platform::Ref<platform::ui::Text> timeText;
    platform::Ref<platform::SceneObject> crosshairPage;
    platform::Ref<platform::SceneObject> scopePage;
    platform::Ref<platform::ui::Image> moveImage;
    platform::Ref<platform::ui::Button> zoomOutButton;
    platform::Ref<UI_PointerEventHandler> zoomIn;
    platform::Ref<UI_PointerEventHandler> leftEdge;
    platform::Ref<UI_PointerEventHandler> rightEdge;
    std::vector<platform::Ref<UI_TweenAlpha>> leftEdgeAlpha;
    std::vector<platform::Ref<UI_TweenAlpha>> rightEdgeAlpha;

    static void Fields(platform::FieldTable<UIStep_InGame>& t) {
        t.Add("chararcterObject", &UIStep_InGame::chararcterObject)
            .Add("characters", &UIStep_InGame::characters)
            .Add("meshRenderers", &UIStep_InGame::meshRenderers)
            .Add("killTexts", &UIStep_InGame::killTexts)
            .Add("timeText", &UIStep_InGame::timeText)
            .Add("crosshairPage", &UIStep_InGame::crosshairPage)
            .Add("scopePage", &UIStep_InGame::scopePage)
            .Add("moveImage", &UIStep_InGame::moveImage)
            .Add("zoomOutButton", &UIStep_InGame::zoomOutButton)
            .Add("zoomIn", &UIStep_InGame::zoomIn)
            .Add("leftEdge", &UIStep_InGame::leftEdge)
            .Add("rightEdge", &UIStep_InGame::rightEdge)
            .Add("leftEdgeAlpha", &UIStep_InGame::leftEdgeAlpha)
            .Add("rightEdgeAlpha", &UIStep_InGame::rightEdgeAlpha);
    }

  protected:
    void OnFrame() override;

  private:
    float prevTime = 0;
    bool leftEdgePointerEnter = false;
    bool rightEdgePointerEnter = false;
    std::vector<platform::Ref<platform::SceneObject>> characterItemList;
};

}  // namespace longshot
