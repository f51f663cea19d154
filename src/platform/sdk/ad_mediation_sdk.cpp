/*
 * Plays the part of an ad SDK: requests update sets of ad unit ids, and results reach the handlers
 * in events_ through a queue, never from inside the request itself. An interstitial moves from
 * loading_ to ready_ to showing_ and has to be loaded again for the next show. showToken_ ties
 * queued work to one show, so whatever is left over after a close does nothing.
 */
#include "platform/sdk/ad_mediation_sdk.h"

#include "platform/frame/run_local.h"
#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/sdk/main_loop_queue.h"

namespace platform {
namespace {
MainLoopQueue& Queue() {
    return RunLocal<MainLoopQueue>::Get();
}
constexpr int kNoFill = 204;
constexpr int kDisplayFailed = -23;
}  // namespace

AdMediationSdk& AdMediationSdk::Get() {
    return RunLocal<AdMediationSdk>::Get();
}

void AdMediationSdk::InitializeSdk() {
    if (sdkKey_.empty()) {
        log::Error("The ad-mediation SDK was started without a key");
    }
    if (neverInitialize_) {
        return;
    }
    Queue().Post(0, [this] {
        initialized_ = true;
        // The handler is looked up when the event fires, so one set after the request still gets
        // it.
        if (events_.initialized) {
            events_.initialized();
        }
    });
}

void AdMediationSdk::CreateBanner(const std::string& adUnitId) {
    banners_.insert(adUnitId);
}

void AdMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (banners_.contains(adUnitId)) {
        // One colour serves all banners and is passed on at the next ShowBanner.
        bannerBackground_ = color;
    }
}

void AdMediationSdk::ShowBanner(const std::string& adUnitId) {
    if (banners_.contains(adUnitId)) {
        visibleBanners_.insert(adUnitId);
        placeholders_.ShowBanner(bannerBackground_);
    }
}

void AdMediationSdk::HideBanner(const std::string& adUnitId) {
    visibleBanners_.erase(adUnitId);
    // The banners share one placeholder, which goes away only when the last visible one is hidden.
    if (visibleBanners_.empty()) {
        placeholders_.HideBanner();
    }
}

void AdMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    ++loadRequests_;
    if (ready_.contains(adUnitId) || loading_.contains(adUnitId)) {
        return;
    }
    loading_.insert(adUnitId);
    // The outcome is fixed at request time. After SetFailLoads(2) the next two loads fail and the
    // third fills; a repeated request returned above and uses up none.
    const bool fail = failLoads_ > 0;
    if (fail) {
        --failLoads_;
    }
    Queue().Post(fillSeconds_, [this, adUnitId, fail] {
        loading_.erase(adUnitId);
        if (fail) {
            if (events_.interstitialLoadFailed) {
                events_.interstitialLoadFailed(adUnitId, kNoFill);
            }
            return;
        }
        ready_.insert(adUnitId);
        if (events_.interstitialLoaded) {
            events_.interstitialLoaded(adUnitId);
        }
    });
}

void AdMediationSdk::ShowInterstitial(const std::string& adUnitId) {
    if (!ready_.contains(adUnitId) || !showing_.empty()) {
        return;
    }
    ready_.erase(adUnitId);
    // A failed display still uses up the loaded ad, but does not count in shows_.
    if (failDisplay_) {
        Queue().Post(0, [this, adUnitId] {
            if (events_.interstitialDisplayFailed) {
                events_.interstitialDisplayFailed(adUnitId, kDisplayFailed);
            }
        });
        return;
    }
    ++shows_;
    showing_ = adUnitId;
    const uint64_t token = ++showToken_;
    Queue().Post(closeSeconds_, [this, token] {
        // If this show took token 1, closing it early makes the token 2, and this timer cannot
        // close a later show.
        if (token == showToken_) {
            CloseInterstitial();
        }
    });
    placeholders_.ShowInterstitial(closeSeconds_, [this] { CloseInterstitial(); });
    TickPlaceholder(token);
}

void AdMediationSdk::TickPlaceholder(uint64_t token) {
    Queue().Post(0, [this, token] {
        // Each tick posts the next one, and the chain ends once the token has moved on.
        if (token == showToken_) {
            placeholders_.Update(Runtime::Get().time().time);
            TickPlaceholder(token);
        }
    });
}

void AdMediationSdk::CloseInterstitial() {
    if (showing_.empty()) {
        return;
    }
    // Emptying showing_ first makes a second close return early, so the hidden event is posted
    // once per show.
    const std::string adUnitId = std::exchange(showing_, {});
    ++showToken_;
    placeholders_.HideInterstitial();
    Queue().Post(0, [this, adUnitId] {
        if (events_.interstitialHidden) {
            events_.interstitialHidden(adUnitId);
        }
    });
}

}  // namespace platform
