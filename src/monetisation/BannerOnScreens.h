#pragma once

#include "platform/scene/component.h"

namespace longshot {

// The control that calls NRBannerAds::ShowBanner: true when the lobby or the result screen comes
// up, false when neither is up (loading, play, the bullet camera), so a banner never shows in play.
class BannerOnScreens : public platform::Component {
  protected:
    void OnLateFrame() override;

  private:
    bool shown_ = false;
};

}  // namespace longshot
