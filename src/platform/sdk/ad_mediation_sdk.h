#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/scene/fields.h"
#include "platform/sdk/ad_placeholders.h"

namespace platform {

// Stand-in for the ad-mediation SDK. Every event reaches its handler on the main loop in a later
// frame. An interstitial load fills after `fillSeconds` of game time; a shown interstitial is closed
// after `closeSeconds` of game time, or earlier through CloseInterstitial (the player, or the test
// harness). Test controls make loads and displays fail. With placeholder templates it draws a
// banner bar and an interstitial panel where the real SDK would show its ads (AdPlaceholders).
class AdMediationSdk {
  public:
    struct Events {
        std::function<void()> initialized;
        std::function<void(const std::string& adUnitId)> interstitialLoaded;
        std::function<void(const std::string& adUnitId, int errorCode)> interstitialLoadFailed;
        std::function<void(const std::string& adUnitId, int errorCode)> interstitialDisplayFailed;
        std::function<void(const std::string& adUnitId)> interstitialHidden;
    };

    static AdMediationSdk& Get();

    Events& events() { return events_; }

    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    // The stand-in's own: the templates of its banner and interstitial placeholders.
    void SetPlaceholderTemplates(std::string banner, std::string interstitial) {
        placeholders_.SetTemplates(std::move(banner), std::move(interstitial));
    }
    const AdPlaceholders& placeholders() const { return placeholders_; }
    void InitializeSdk();
    bool initialized() const { return initialized_; }

    void CreateBanner(const std::string& adUnitId);  // at the bottom centre of the screen
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool bannerVisible(const std::string& adUnitId) const { return visibleBanners_.contains(adUnitId); }
    bool bannerCreated(const std::string& adUnitId) const { return banners_.contains(adUnitId); }

    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const { return ready_.contains(adUnitId); }
    void ShowInterstitial(const std::string& adUnitId);
    bool interstitialShowing() const { return !showing_.empty(); }
    // The player closes the interstitial that is shown.
    void CloseInterstitial();

    // Test controls.
    void SetFailLoads(int count) { failLoads_ = count; }  // the next `count` loads fail
    void SetFailDisplay(bool fail) { failDisplay_ = fail; }
    void SetFillSeconds(double seconds) { fillSeconds_ = seconds; }
    void SetCloseSeconds(double seconds) { closeSeconds_ = seconds; }
    void SetNeverInitialize(bool never) { neverInitialize_ = never; }
    int loadRequests() const { return loadRequests_; }
    int shows() const { return shows_; }

  private:
    // Updates the interstitial's placeholder every frame while the show of `token` lasts.
    void TickPlaceholder(uint64_t token);

    Events events_;
    AdPlaceholders placeholders_;
    Color bannerBackground_{0, 0, 0, 1};
    std::string sdkKey_;
    bool initialized_ = false;
    bool neverInitialize_ = false;
    std::set<std::string> banners_;
    std::set<std::string> visibleBanners_;
    std::set<std::string> ready_;
    std::set<std::string> loading_;
    std::string showing_;
    uint64_t showToken_ = 0;
    int failLoads_ = 0;
    bool failDisplay_ = false;
    double fillSeconds_ = 1.0;
    double closeSeconds_ = 3.0;
    int loadRequests_ = 0;
    int shows_ = 0;
};

}  // namespace platform
