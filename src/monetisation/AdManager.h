#pragma once

#include <functional>

#include "core/ServiceSingleton.h"

namespace longshot {

// Decides whether an interstitial is due: a countdown in game time that stands still while the app
// is in the background, a first stage number below which none is shown, and a network check.
// Results: -1 no network, 0 not shown, 1 shown and closed.
class AdManager : public ServiceSingleton<AdManager> {
  public:
    void Initialize(int minLevel, float firstDelay, float normalDelay);
    void ShowInterstitial(std::function<void(int)> showResult);
    bool IsTimeShowInterstitial() const { return currentInterstitialTime <= 0; }

    bool pause = false;
    int firstShowADLevel = 0;
    float firstInterstitialRefreshTime = 30;
    float normalInterstitialRefreshTime = 30;
    float currentInterstitialTime = 30;

  protected:
    void OnFrame() override;
    void OnPauseChanged(bool paused) override { pause = paused; }
};

}  // namespace longshot
