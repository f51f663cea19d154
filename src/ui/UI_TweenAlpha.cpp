/*
 * The fade keeps no value of its own: each frame steps on from the alpha in the graphic's colour,
 * so reversing midway causes no jump.
 */
#include "ui/UI_TweenAlpha.h"

#include "platform/frame/time.h"
#include "platform/log/log.h"

namespace longshot {

void UI_TweenAlpha::SetAlpha(float alpha) {
    if (platform::ui::Graphic* graphic = target.get()) {
        platform::Color color = graphic->color;
        color.a = alpha;
        graphic->SetColor(color);
    }
}

// A running fade is not stopped; it goes on from this value.
void UI_TweenAlpha::SetMinAlpha() {
    SetAlpha(minAlpha);
}

void UI_TweenAlpha::SetMaxAlpha() {
    SetAlpha(maxAlpha);
}

void UI_TweenAlpha::SetMoveMinAlpha() {
    increase = false;
    SetEnabled(true);
}

void UI_TweenAlpha::SetMoveMaxAlpha() {
    increase = true;
    SetEnabled(true);
}

void UI_TweenAlpha::OnFrame() {
    platform::ui::Graphic* graphic = target.get();
    if (graphic == nullptr) {
        platform::log::Error("The alpha fade on '{}' has no graphic to fade", sceneObject().name());
        // Switching off keeps the error from being logged every frame.
        SetEnabled(false);
        return;
    }
    // At speed 2, a 0.1 s frame moves the alpha by 0.2.
    const float step = platform::GameTime().deltaTime * speed;
    const float alpha = graphic->color.a + (increase ? step : -step);
    SetAlpha(alpha);
    if (increase ? alpha >= maxAlpha : alpha <= minAlpha) {
        SetEnabled(false);
    }
}

}  // namespace longshot
