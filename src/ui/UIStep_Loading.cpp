/*
 * Turns the game's load counters into a bar between 0 and 1. OnEnter starts the bar at the real
 * progress, and OnFrame then eases `shown_` towards it.
 */
#include <algorithm>

#include "core/GameManager.h"
#include "platform/frame/time.h"
#include "ui/UIStep.h"

namespace longshot {
namespace {
// How fast the bar closes on the progress: this share of the gap per second.
constexpr float kBarCatchUp = 12;
}  // namespace

// The current stage counts as one more load: with 4 loads requested and all 4 completed the result
// is 4/5, and it becomes 1 once a stage exists.
float UIStep_Loading::StartupProgress() {
    const GameManager* game = GameManager::instance();
    if (game == nullptr || game->LoadsRequested() == 0) {
        return 0;
    }
    const int stage = game->CurrentStage() != nullptr ? 1 : 0;
    return static_cast<float>(game->LoadsCompleted() + stage) /
           static_cast<float>(game->LoadsRequested() + 1);
}

void UIStep_Loading::OnEnter(const StepParameters&) {
    shown_ = StartupProgress();
    OnFrame();
}

void UIStep_Loading::OnFrame() {
    const float progress = StartupProgress();
    // At 0.05 s a frame closes 0.6 of the gap; the cap at 1 keeps a longer frame from
    // overshooting.
    const float step = std::min(1.0f, platform::GameTime().unscaledDeltaTime * kBarCatchUp);
    // Progress can fall when more loads are requested; the bar then drops at once.
    shown_ = progress < shown_ ? progress : shown_ + (progress - shown_) * step;
    if (platform::ui::RectTransform* fill = progressFill.get()) {
        fill->anchorMax.x = shown_;
    }
}

void UIStep_Loading::ShowMessage(const std::string& message) {
    if (platform::ui::Text* text = messageText.get()) {
        text->SetText(message);
        text->sceneObject().SetActive(true);
    }
    if (platform::SceneObject* panel = messageObject.get()) {
        panel->SetActive(true);
    }
    for (const platform::Ref<platform::SceneObject>& progress : progressObjects) {
        if (progress) {
            progress->SetActive(false);
        }
    }
}

}  // namespace longshot
