#pragma once

#include <functional>
#include <string>

#include "core/ServiceSingleton.h"
#include "platform/scene/fields.h"

namespace longshot {

// The bridge to the ad-mediation SDK: initialises it, creates and shows the banner, keeps one
// interstitial loaded (retrying failed loads) and turns the SDK's events into show results.
class AdMediator : public ServiceSingleton<AdMediator> {
  public:
    void Initialize();
    void ShowBanner(bool show);
    void ShowInterstitial(std::function<void(int)> finish);

    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void LoadInterstitial();

    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);

    const std::string bannerAdUnitId;
    const std::string interstitialAdUnitId;
    int retryInterstitalCount = 0;
    // Scene settings for the SDK stand-in: the templates it draws where the real SDK shows its ads.
    std::string bannerPlaceholder;
    std::string interstitialPlaceholder;

    static void Fields(platform::FieldTable<AdMediator>& t) {
        t.Add("bannerPlaceholder", &AdMediator::bannerPlaceholder)
            .Add("interstitialPlaceholder", &AdMediator::interstitialPlaceholder);
    }

    AdMediator();

  protected:
    void OnCreated() override;

  private:
    // Calls the waiting caller once with `result`, if there is one.
    void Finish(int result);

    std::function<void(int)> callbackIntertitial;
};

}  // namespace longshot
