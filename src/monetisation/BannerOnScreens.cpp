/*
 * Checks once per frame, late, whether the lobby or result screen is active, and passes only
 * changes on to NRBannerAds.
 */
#include "monetisation/BannerOnScreens.h"

#include "monetisation/NRBannerAds.h"
#include "ui/UIManager.h"

namespace longshot {
namespace {

bool IsUp(GameStep step) {
    const UIStep* screen = UIManager::instance()->GetUIStep(step);
    return screen != nullptr && screen->sceneObject().activeSelf();
}

}  // namespace

void BannerOnScreens::OnLateFrame() {
    if (!UIManager::IsInstance() || !NRBannerAds::IsInstance()) {
        return;
    }
    const bool wanted = IsUp(GameStep::Lobby) || IsUp(GameStep::Result);
    // Repeating the call each frame would pick a new banner every time.
    if (wanted != shown_) {
        shown_ = wanted;
        NRBannerAds::instance()->ShowBanner(wanted);
    }
}

}  // namespace longshot
