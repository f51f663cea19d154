/*
 * Turns pointer events into rifle control and stage state into the play display. Initialize
 * installs the callbacks; the edge callbacks only set flags, which OnFrame turns into camera
 * movement for as long as they stand. OnEnter rebuilds the portraits from the current stage, so
 * that stage must exist by then. The lists characters, meshRenderers and killTexts run in
 * parallel, with a target's number as the index into each.
 */
#include "ui/UIStep_InGame.h"

#include <fmt/format.h>

#include <cmath>

#include "core/GameManager.h"
#include "platform/anim/animation.h"
#include "platform/frame/runtime.h"
#include "platform/render/layers.h"
#include "shooting/PlayerController.h"
#include "stage/ItemManager.h"
#include "stage/NPCManager.h"
#include "stage/StageController.h"

namespace longshot {
namespace {

constexpr float kWarningTime = 10;  // seconds left when the timer starts to warn
constexpr float kEdgeStep = 6;      // pixels of finger movement per frame while an edge is held

void SetShown(platform::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// The member pointer picks the fade, so one loop serves both the gradual and the immediate
// changes; empty entries are skipped.
void Fade(const std::vector<platform::Ref<UI_TweenAlpha>>& alphas, void (UI_TweenAlpha::*fade)()) {
    for (const auto& alpha : alphas) {
        if (alpha) {
            (alpha.get()->*fade)();
        }
    }
}

}  // namespace

void UIStep_InGame::Initialize() {
    leftEdge->PointerEnterCallback = [this] {
        leftEdgePointerEnter = true;
        Fade(leftEdgeAlpha, &UI_TweenAlpha::SetMoveMaxAlpha);
    };
    leftEdge->PointerExitCallback = [this] {
        leftEdgePointerEnter = false;
        Fade(leftEdgeAlpha, &UI_TweenAlpha::SetMoveMinAlpha);
    };
    rightEdge->PointerEnterCallback = [this] {
        rightEdgePointerEnter = true;
        Fade(rightEdgeAlpha, &UI_TweenAlpha::SetMoveMaxAlpha);
    };
    rightEdge->PointerExitCallback = [this] {
        rightEdgePointerEnter = false;
        Fade(rightEdgeAlpha, &UI_TweenAlpha::SetMoveMinAlpha);
    };
    zoomIn->PointerDownCallback = [] { GameManager::instance()->ChangeSniperState(SniperState::Scope); };
    // AddListener adds a listener on each call, so Initialize is meant to run once per screen.
    zoomOutButton->onClick.AddListener(
        [] { GameManager::instance()->ChangeSniperState(SniperState::Crosshair); });
    // The figures are hidden by a scale of 0, not by deactivating their object; OnEnter sets the
    // scale back to 1 and OnExit to 0 again.
    chararcterObject->transform().SetLocalScale(platform::Vec3(0));
}

void UIStep_InGame::OnEnter(const StepParameters&) {
    // Items made for the last stage hang on the figures, which are reused, so they go before
    // SetTarget adds new ones.
    for (const auto& item : characterItemList) {
        if (item) {
            platform::Destroy(item.get());
        }
    }
    characterItemList.clear();
    SetMoveUI(false);
    Fade(leftEdgeAlpha, &UI_TweenAlpha::SetMinAlpha);
    Fade(rightEdgeAlpha, &UI_TweenAlpha::SetMinAlpha);
    SetTarget();
    SetTimeText(GameManager::instance()->CurrentTime());
    chararcterObject->transform().SetLocalScale(platform::Vec3(1));
}

void UIStep_InGame::OnExit() {
    chararcterObject->transform().SetLocalScale(platform::Vec3(0));
}

void UIStep_InGame::OnFrame() {
    StageController* stage = GameManager::instance()->CurrentStage();
    PlayerController* rifle = stage != nullptr ? stage->PlayerController() : nullptr;
    // Between stages there may be no rifle to move; a held edge then has no effect.
    if (rifle == nullptr) {
        return;
    }
    // The edges are tested separately: with a finger on each, both opposite steps are sent in the
    // same frame.
    if (leftEdgePointerEnter) {
        rifle->CameraMove(-kEdgeStep, 0);
    }
    if (rightEdgePointerEnter) {
        rifle->CameraMove(kEdgeStep, 0);
    }
}

void UIStep_InGame::SetSniperUI(longshot::SniperState sniperState) {
    const bool scope = sniperState == SniperState::Scope;
    SetShown(crosshairPage.get(), !scope);
    SetShown(scopePage.get(), scope);
    SetShown(zoomOutButton ? &zoomOutButton->sceneObject() : nullptr, scope);
}

void UIStep_InGame::SetMoveUI(bool move) {
    SetShown(zoomIn ? &zoomIn->sceneObject() : nullptr, !move);
    SetShown(moveImage ? &moveImage->sceneObject() : nullptr, move);
}

void UIStep_InGame::SetTimeText(float time) {
    auto* warning = timeText->GetComponent<platform::anim::Animation>();
    // Time running upwards means the timer was set anew, so the warning is stopped and the colour
    // and scale it may have left are put back.
    if (time > prevTime) {
        if (warning != nullptr) {
            warning->Stop();
        }
        timeText->color = {1, 1, 1, 1};
        timeText->transform().SetLocalScale(platform::Vec3(1));
    } else if (time <= kWarningTime && prevTime > kWarningTime && warning != nullptr) {
        // Both sides of the limit are tested so that the warning starts once: going from 10.02 to
        // 9.99 plays it, going on to 9.97 does not, as prevTime is already below the limit.
        warning->Play();
    }
    // Both parts are rounded down, so the hundredths stay below 100: 9.25 gives 9 and 25, written
    // "0:09:25".
    const int whole = static_cast<int>(std::floor(time));
    const int hundredths = static_cast<int>(std::floor((time - static_cast<float>(whole)) * 100));
    timeText->text = fmt::format("{}:{:02d}:{:02d}", whole / 60, whole % 60, hundredths);
    prevTime = time;
}

void UIStep_InGame::TargetKill(int targetNo) {
    // A number without a kill marker is ignored.
    if (targetNo >= 0 && targetNo < static_cast<int>(killTexts.size())) {
        SetShown(&killTexts[static_cast<size_t>(targetNo)]->sceneObject(), true);
    }
}

void UIStep_InGame::SetAnimation(int targetNo, const std::string& trigger) {
    // The number is used unchecked here and in the overload below, so callers must pass a valid
    // slot.
    characters[static_cast<size_t>(targetNo)]->SetTrigger(trigger);
}

void UIStep_InGame::SetAnimation(int targetNo, int state) {
    characters[static_cast<size_t>(targetNo)]->SetInteger("State", state);
}

void UIStep_InGame::SetTarget() {
    const std::vector<TargetData>& targets = GameManager::instance()->CurrentStage()->TargetDataList();
    const NPCManager& looks = *NPCManager::instance();
    // The loop runs over the slots, not the targets: with 3 slots and 2 targets the third slot is
    // hidden, while targets beyond the last slot get no portrait. The other two lists must be at
    // least as long as characters.
    for (size_t i = 0; i < characters.size(); ++i) {
        SetShown(&killTexts[i]->sceneObject(), false);
        const bool shown = i < targets.size();
        SetShown(&characters[i]->sceneObject(), shown);
        // A slot without a target shows no empty frame either: the frame is the kill text's parent.
        if (platform::Transform* frame = killTexts[i]->transform().parent()) {
            SetShown(&frame->sceneObject(), shown);
        }
        if (!shown) {
            continue;
        }
        const TargetData& target = targets[i];
        meshRenderers[i]->material = looks.GetNpcMaterial(target.NPCType, target.NPCMaterialType);
        meshRenderers[i]->sharedMesh = looks.GetNpcMesh(target.NPCMeshType);
        for (const ScenarioItem& item : target.NPCItemList) {
            SetCharacterItem(static_cast<int>(i), item.BodyPart, item.ItemType);
        }
    }
}

void UIStep_InGame::SetCharacterItem(int targetNo, BodyPart bodyPart, ItemType itemType) {
    if (platform::SceneObject* item = ItemManager::instance()->GenerateItem(
            itemType, bodyPart, GetRagdollController(targetNo, bodyPart))) {
        // The item shows where its figure does: in the portrait, never in the stage.
        platform::render::SetLayer(*item, meshRenderers[static_cast<size_t>(targetNo)]->layer);
        // Remembered so that the next OnEnter can destroy it.
        characterItemList.emplace_back(item);
    }
}

platform::Transform* UIStep_InGame::GetRagdollController(int targetNo, BodyPart bodyPart) const {
    // Gives the transform of the body part's rigidbody, which an item is attached to, or null when
    // the figure has no ragdoll or the ragdoll no body for that part.
    const auto* ragdoll = characters[static_cast<size_t>(targetNo)]->GetComponent<RagdollController>();
    platform::Rigidbody* body = ragdoll != nullptr ? ragdoll->GetRagdollRigidbody(bodyPart) : nullptr;
    return body != nullptr ? &body->transform() : nullptr;
}

}  // namespace longshot
