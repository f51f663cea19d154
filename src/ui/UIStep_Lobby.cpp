/*
 * Drives the briefing from two pieces of state, the index of the target on view and whether the
 * mission has been started. OnEnter resets both and borrows the current stage's target list, so a
 * stage must exist by then. Each page turn moves the index, then redraws the target and the page
 * buttons. Starting locks both actions, and the end of the tablet's clip hands control to the game
 * manager.
 */
#include "ui/UIStep_Lobby.h"

#include <fmt/format.h>

#include <cmath>

#include "core/GameManager.h"
#include "platform/render/layers.h"
#include "stage/AnimationEventCallback.h"
#include "stage/ItemManager.h"
#include "stage/NPCManager.h"
#include "stage/RagdollController.h"
#include "stage/StageController.h"
#include "ui/TweenRotation.h"

namespace longshot {
namespace {

constexpr const char* kAppearClip = "UI_Table_Appear_01";
constexpr const char* kDisappearClip = "UI_Table_DisAppear_01";

void SetShown(const platform::Component* component, bool shown) {
    if (component != nullptr) {
        component->sceneObject().SetActive(shown);
    }
}

}  // namespace

void UIStep_Lobby::Initialize() {
    // These listeners keep `this`, so the step has to outlive any click on its buttons.
    startButton->onClick.AddListener([this] { Start(); });
    prevButton->onClick.AddListener([this] { Page(-1); });
    nextButton->onClick.AddListener([this] { Page(1); });
    if (auto* relay = tabletAnimation->GetComponent<AnimationEventCallback>()) {
        relay->AnimationEndCallback = [] { GameManager::instance()->InGame(); };
    }
}

void UIStep_Lobby::OnEnter(const StepParameters&) {
    missionStart = false;
    currentTargetNo = 0;
    tabletAnimation->Play(kAppearClip);
    // Start hid the button the last time round, so a replay needs it shown again.
    SetShown(startButton.get(), true);
    const GameManager& game = *GameManager::instance();
    timeText->text = TimeLimitText(game.CurrentTime());
    // Only a pointer is kept: the stage's list must stay alive and in place while the briefing
    // pages through it.
    targetDataList = &game.CurrentStage()->TargetDataList();
    SetTarget();
    SetPage();
}

// Rounds the whole time before splitting it, so 59.6 s reads "1:00" rather than "0:60".
std::string UIStep_Lobby::TimeLimitText(float seconds) {
    // 125.4 s becomes 125, which prints as "2:05".
    const int whole = static_cast<int>(std::nearbyint(seconds));
    return fmt::format("{}:{:02d}", whole / 60, whole % 60);
}

void UIStep_Lobby::SetTarget() {
    if (targetDataList == nullptr || targetDataList->empty()) {
        return;
    }
    const TargetData& target = (*targetDataList)[static_cast<size_t>(currentTargetNo)];
    if (meshRenderer) {
        const NPCManager& looks = *NPCManager::instance();
        meshRenderer->material = looks.GetNpcMaterial(target.NPCType, target.NPCMaterialType);
        meshRenderer->sharedMesh = looks.GetNpcMesh(target.NPCMeshType);
    }
    stageText->text = fmt::format("MISSION - {}", GameManager::instance()->CurrentStageNo());
    // A negative age stands for an unknown one; 0 is printed as it is.
    ageText->text = target.NPCAge < 0 ? "?" : std::to_string(target.NPCAge);
    rewardText->text = fmt::format("${}", target.NPCReward);
    targetCount->text = fmt::format("{}/{}", currentTargetNo + 1, targetDataList->size());
    if (TweenRotation* turntable = character ? character->GetComponent<TweenRotation>() : nullptr) {
        turntable->Play();
    }
    // The previous target's items go before the new ones are made, or they would pile up on the
    // figure with every page.
    for (const auto& item : characterItemList) {
        if (item) {
            platform::Destroy(item.get());
        }
    }
    characterItemList.clear();
    for (const ScenarioItem& item : target.NPCItemList) {
        if (platform::SceneObject* made = ItemManager::instance()->GenerateItem(
                item.ItemType, item.BodyPart, GetRagdollController(item.BodyPart))) {
            if (meshRenderer) {  // the item shows where the figure does
                platform::render::SetLayer(*made, meshRenderer->layer);
            }
            characterItemList.emplace_back(made);
        }
    }
}

// With 3 targets, index 0 shows only next, 1 shows both and 2 only previous. Page adds its step
// without a bounds check, so this hiding is what keeps the index in range. The count is signed so
// that an empty list gives -1 as the last index and hides both buttons.
void UIStep_Lobby::SetPage() {
    const int count = targetDataList != nullptr ? static_cast<int>(targetDataList->size()) : 0;
    SetShown(prevButton.get(), currentTargetNo > 0);
    SetShown(nextButton.get(), currentTargetNo < count - 1);
}

// The result is also null when the figure has no RagdollController, or when that has no rigidbody
// for the part.
platform::Transform* UIStep_Lobby::GetRagdollController(BodyPart bodyPart) const {
    const RagdollController* ragdoll = character ? character->GetComponent<RagdollController>() : nullptr;
    platform::Rigidbody* body = ragdoll != nullptr ? ragdoll->GetRagdollRigidbody(bodyPart) : nullptr;
    return body != nullptr ? &body->transform() : nullptr;
}

void UIStep_Lobby::Start() {
    // A second press would play the closing clip again.
    if (missionStart) {
        return;
    }
    missionStart = true;
    SetShown(startButton.get(), false);
    tabletAnimation->Play(kDisappearClip);
}

void UIStep_Lobby::Page(int step) {
    // The target stays as it was while the tablet slides out.
    if (missionStart) {
        return;
    }
    currentTargetNo += step;
    SetTarget();
    SetPage();
}

}  // namespace longshot
