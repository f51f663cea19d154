/*
 * Gates interstitials before they reach AdMediator, answering at once when one is not due and
 * otherwise passing on the mediator's result. OnFrame runs the countdown that ShowInterstitial
 * tests, and the wrapped callback starts it again.
 */
#include "monetisation/AdManager.h"

#include "core/GameManager.h"
#include "monetisation/AdMediator.h"
#include "platform/net/reachability.h"

namespace longshot {

void AdManager::Initialize(int minLevel, float firstDelay, float normalDelay) {
    firstShowADLevel = minLevel;
    firstInterstitialRefreshTime = firstDelay;
    currentInterstitialTime = firstDelay;
    normalInterstitialRefreshTime = normalDelay;
}

void AdManager::OnFrame() {
    if (!pause && currentInterstitialTime > 0) {
        currentInterstitialTime -= platform::GameTime().deltaTime;
    }
}

void AdManager::ShowInterstitial(std::function<void(int)> showResult) {
    if (!platform::net::IsReachable()) {
        showResult(-1);
        return;
    }
    if (currentInterstitialTime > 0 || GameManager::instance()->CurrentStageNo() < firstShowADLevel) {
        showResult(0);
        return;
    }
    platform::Ref<AdManager> self(this);
    AdMediator::instance()->ShowInterstitial([self, showResult = std::move(showResult)](int result) {
        // The wait restarts on whatever result comes back, 0 included. The caller gets the result
        // even if this service is gone by then.
        if (self) {
            self->currentInterstitialTime = self->normalInterstitialRefreshTime;
        }
        showResult(result);
    });
}

}  // namespace longshot
