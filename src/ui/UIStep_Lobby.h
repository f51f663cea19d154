#pragma once

#include <string>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "stage/TargetData.h"
#include "ui/UIStep.h"

namespace longshot {

// The mission briefing on a tablet that slides in: one target at a time, as a turning figure
// dressed like it with its items, with the mission number, the time limit, the target's age and
// reward and a page counter; previous and next page through the targets; start slides the tablet
// out, and play begins when that clip ends.
class UIStep_Lobby : public UIStep {
  public:
    void Initialize() override;
    void OnEnter(const StepParameters& parameters) override;

    // The time limit as the briefing shows it: 90 s is "1:30".
    static std::string TimeLimitText(float seconds);
    void SetTarget();
    void SetPage();
    // The preview figure's body for `bodyPart`, where its items hang; none without a figure.
    platform::Transform* GetRagdollController(BodyPart bodyPart) const;

    platform::Ref<platform::SceneObject> character;
    platform::Ref<platform::render::SkinnedMeshRenderer> meshRenderer;
    platform::Ref<platform::ui::Button> startButton;
    platform::Ref<platform::ui::Button> prevButton;
    platform::Ref<platform::ui::Button> nextButton;
    platform::Ref<platform::anim::Animation> tabletAnimation;
    platform::Ref<platform::ui::Text> stageText;
    platform::Ref<platform::ui::Text> ageText;
    platform::Ref<platform::ui::Text> timeText;
    platform::Ref<platform::ui::Text> rewardText;
    platform::Ref<platform::ui::Text> targetCount;

    static void Fields(platform::FieldTable<UIStep_Lobby>& t) {
        t.Add("character", &UIStep_Lobby::character)
            .Add("meshRenderer", &UIStep_Lobby::meshRenderer)
            .Add("startButton", &UIStep_Lobby::startButton)
            .Add("prevButton", &UIStep_Lobby::prevButton)
            .Add("nextButton", &UIStep_Lobby::nextButton)
            .Add("tabletAnimation", &UIStep_Lobby::tabletAnimation)
            .Add("stageText", &UIStep_Lobby::stageText)
            .Add("ageText", &UIStep_Lobby::ageText)
            .Add("timeText", &UIStep_Lobby::timeText)
            .Add("rewardText", &UIStep_Lobby::rewardText)
            .Add("targetCount", &UIStep_Lobby::targetCount);
    }

    bool MissionStarted() const { return missionStart; }
    int CurrentTargetNo() const { return currentTargetNo; }

  private:
    void Start();
    void Page(int step);

    bool missionStart = false;
    int currentTargetNo = 0;
    const std::vector<TargetData>* targetDataList = nullptr;
    std::vector<platform::Ref<platform::SceneObject>> characterItemList;
};

}  // namespace longshot
