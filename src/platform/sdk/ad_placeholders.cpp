/*
 * Each placeholder view is created from its template the first time it is shown; after that it is
 * only switched active or inactive, so one object per kind serves repeated showings. Showing the
 * interstitial stores the close callback and its start and end in game time, and Update redraws
 * the countdown and the button from those two times. Nothing here hides the panel when the
 * countdown reaches zero: that is left to the caller, through HideInterstitial.
 */
#include "platform/sdk/ad_placeholders.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

#include "platform/frame/runtime.h"
#include "platform/scene/template.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform {

void AdPlaceholders::SetTemplates(std::string banner, std::string interstitial) {
    bannerTemplate_ = std::move(banner);
    interstitialTemplate_ = std::move(interstitial);
}

SceneObject* AdPlaceholders::View(Ref<SceneObject>& view, const std::string& resourcePath) {
    if (!view && !resourcePath.empty()) {
        view = Instantiate(resourcePath);
    }
    return view.get();
}

void AdPlaceholders::ShowBanner(Color background) {
    SceneObject* view = View(banner_, bannerTemplate_);
    if (view == nullptr) {
        return;
    }
    if (SceneObject* bar = view->Find("Bar")) {
        if (auto* image = bar->GetComponent<ui::Image>()) {
            image->color = background;
        }
    }
    view->SetActive(true);
}

void AdPlaceholders::HideBanner() {
    if (SceneObject* view = banner_.get()) {
        view->SetActive(false);
    }
}

bool AdPlaceholders::bannerShown() const {
    return banner_ && banner_->activeSelf();
}

void AdPlaceholders::ShowInterstitial(double closeSeconds, std::function<void()> onClose) {
    SceneObject* view = View(interstitial_, interstitialTemplate_);
    if (view == nullptr) {
        return;
    }
    // Reached only with a view; without one the callback is neither stored nor called.
    onClose_ = std::move(onClose);
    if (SceneObject* close = view->Find("Panel/Fill/Close")) {
        close->SetActive(false);
        if (auto* button = close->GetComponent<ui::Button>()) {
            // The same button is reused at the next showing, so without this a click would run one
            // listener for each earlier showing.
            button->onClick.RemoveAllListeners();
            // A copy is called: closing lets go of the stored one.
            button->onClick.AddListener([this] {
                if (std::function<void()> close = onClose_) {
                    close();
                }
            });
        }
    }
    const double now = Runtime::Get().time().time;
    shownAt_ = now;
    closeAt_ = now + closeSeconds;
    view->SetActive(true);
    // Must follow SetActive, because Update returns early for an inactive view; it replaces the
    // previous showing's countdown text at once.
    Update(now);
}

void AdPlaceholders::Update(double gameTime) {
    SceneObject* view = interstitial_.get();
    if (view == nullptr || !view->activeSelf()) {
        return;
    }
    if (SceneObject* countdown = view->Find("Panel/Fill/Countdown")) {
        if (auto* text = countdown->GetComponent<ui::Text>()) {
            // Rounds up, so 4.2 s left reads 5. The small tolerance makes 3.0000000001 read 3
            // instead of 4, and the lower bound keeps an overdue panel at 0.
            const int seconds = std::max(0, static_cast<int>(std::ceil(closeAt_ - gameTime - 1e-6)));
            text->SetText(fmt::format("Closes by itself in {} s", seconds));
        }
    }
    if (SceneObject* close = view->Find("Panel/Fill/Close")) {
        close->SetActive(gameTime - shownAt_ >= kCloseButtonDelay - 1e-6);
    }
}

void AdPlaceholders::HideInterstitial() {
    onClose_ = nullptr;
    if (SceneObject* view = interstitial_.get()) {
        view->SetActive(false);
    }
}

bool AdPlaceholders::interstitialShown() const {
    return interstitial_ && interstitial_->activeSelf();
}

}  // namespace platform
