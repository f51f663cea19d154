#pragma once

#include <functional>
#include <string>

#include "platform/scene/fields.h"

namespace platform {

// What the ad-mediation stand-in shows where the real SDK would draw its ads, so that a player sees
// where ads go and that they are placeholders: the banner's bar, and the interstitial's full-screen
// panel with its countdown and a close button that appears after a moment. Each is a template
// instantiated at the top of the scene the first time it is shown (it holds a canvas of its own,
// drawn above the game's interface); without a template nothing is drawn.
//
// The interstitial's template holds "Panel/Fill/Countdown" (a text: the seconds until it closes by
// itself) and "Panel/Fill/Close" (a button, hidden for `kCloseButtonDelay`). The banner's template
// holds "Bar", whose image takes the banner's background colour.
class AdPlaceholders {
  public:
    static constexpr double kCloseButtonDelay = 1.0;

    void SetTemplates(std::string banner, std::string interstitial);

    void ShowBanner(Color background);
    void HideBanner();
    bool bannerShown() const;

    // Shows the interstitial's panel, counting down `closeSeconds` of game time; the close button
    // calls `onClose`.
    void ShowInterstitial(double closeSeconds, std::function<void()> onClose);
    // Counts down and shows the close button when its time has come; every frame while shown.
    void Update(double gameTime);
    void HideInterstitial();
    bool interstitialShown() const;

  private:
    // The view of `resourcePath`, made on first use; none without a template or when it cannot be read.
    SceneObject* View(Ref<SceneObject>& view, const std::string& resourcePath);

    std::string bannerTemplate_;
    std::string interstitialTemplate_;
    Ref<SceneObject> banner_;
    Ref<SceneObject> interstitial_;
    double shownAt_ = 0;
    double closeAt_ = 0;
    std::function<void()> onClose_;
};

}  // namespace platform
