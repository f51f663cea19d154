/*
 * Drives the ad SDK through its events. Initialize registers the initialised handler and starts
 * the SDK, whose answer sets up the banner and the interstitial handlers and starts the first
 * load. ShowInterstitial parks the caller's callback, and the hidden, display-failed or
 * load-failed event later releases it through Finish.
 */
#include "monetisation/AdMediator.h"

#include "ad_account.h"
#include "monetisation/AdManager.h"
#include "platform/sdk/ad_mediation_sdk.h"

namespace longshot {

using platform::AdMediationSdk;

namespace {
constexpr int kRetries = 3;
constexpr float kRetryDelaySeconds = 3;
}  // namespace

AdMediator::AdMediator()
    : bannerAdUnitId(LONGSHOT_AD_BANNER_UNIT_ID), interstitialAdUnitId(LONGSHOT_AD_INTERSTITIAL_UNIT_ID) {}

void AdMediator::OnCreated() {
    ServiceSingleton::OnCreated();
    // Registers the load under the name that OnInterstitialFailedEvent passes to
    // CallOperationAfter; the two strings must match.
    RegisterOperation("LoadInterstitial", [this] { LoadInterstitial(); });
}

void AdMediator::Initialize() {
    // Interstitials start at stage 2, first after 22 seconds of game time and then 15 seconds
    // after each result.
    AdManager::instance()->Initialize(2, 22, 15);
    AdMediationSdk& sdk = AdMediationSdk::Get();
    platform::Ref<AdMediator> self(this);
    // Set before InitializeSdk so that the handler is in place when the SDK answers.
    sdk.events().initialized = [self] {
        if (self) {
            self->InitializeBannerAds();
            self->InitializeInterstitialAds();
        }
    };
    sdk.SetPlaceholderTemplates(bannerPlaceholder, interstitialPlaceholder);
    sdk.SetSdkKey(LONGSHOT_AD_SDK_KEY);
    sdk.InitializeSdk();
}

void AdMediator::InitializeBannerAds() {
    AdMediationSdk& sdk = AdMediationSdk::Get();
    sdk.CreateBanner(bannerAdUnitId);
    sdk.SetBannerBackgroundColor(bannerAdUnitId, platform::Color{0, 0, 0, 1});
}

void AdMediator::ShowBanner(bool show) {
    AdMediationSdk& sdk = AdMediationSdk::Get();
    if (show) {
        sdk.ShowBanner(bannerAdUnitId);
    } else {
        sdk.HideBanner(bannerAdUnitId);
    }
}

void AdMediator::InitializeInterstitialAds() {
    auto& events = AdMediationSdk::Get().events();
    platform::Ref<AdMediator> self(this);
    events.interstitialLoaded = [self](const std::string& id) {
        if (self) {
            self->OnInterstitialLoadedEvent(id);
        }
    };
    events.interstitialLoadFailed = [self](const std::string& id, int code) {
        if (self) {
            self->OnInterstitialFailedEvent(id, code);
        }
    };
    events.interstitialDisplayFailed = [self](const std::string& id, int code) {
        if (self) {
            self->InterstitialFailedToDisplayEvent(id, code);
        }
    };
    events.interstitialHidden = [self](const std::string& id) {
        if (self) {
            self->OnInterstitialDismissedEvent(id);
        }
    };
    // Loads only after the four handlers are set, so the outcome of this first load is not missed.
    LoadInterstitial();
}

void AdMediator::LoadInterstitial() {
    AdMediationSdk::Get().LoadInterstitial(interstitialAdUnitId);
}

void AdMediator::ShowInterstitial(std::function<void(int)> finish) {
    callbackIntertitial = std::move(finish);
    retryInterstitalCount = 0;
    AdMediationSdk& sdk = AdMediationSdk::Get();
    if (sdk.IsInterstitialReady(interstitialAdUnitId)) {
        sdk.ShowInterstitial(interstitialAdUnitId);
        return;
    }
    // With no ad ready the caller is answered now instead of waiting for a load; the load below
    // serves a later call.
    Finish(0);
    LoadInterstitial();
}

void AdMediator::Finish(int result) {
    // The member is emptied before the call, so a second event finds nothing to call, and the
    // callback may itself start a new show without its own callback being wiped afterwards.
    if (auto callback = std::exchange(callbackIntertitial, nullptr)) {
        callback(result);
    }
}

void AdMediator::OnInterstitialLoadedEvent(const std::string&) {}

void AdMediator::OnInterstitialFailedEvent(const std::string&, int) {
    // Counting from 0, failed loads 1 to 3 each schedule another load 3 seconds later, and the
    // fourth failure in a row ends the attempts.
    if (retryInterstitalCount < kRetries) {
        ++retryInterstitalCount;
        CallOperationAfter("LoadInterstitial", kRetryDelaySeconds);
        return;
    }
    Finish(0);
}

void AdMediator::InterstitialFailedToDisplayEvent(const std::string&, int) {
    LoadInterstitial();
    Finish(0);
}

void AdMediator::OnInterstitialDismissedEvent(const std::string&) {
    LoadInterstitial();
    Finish(1);
}

}  // namespace longshot
