#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceSingleton.h"
#include "monetisation/BannerList.h"
#include "platform/frame/routine.h"
#include "platform/net/web_request.h"
#include "platform/ui/button.h"

namespace platform::media {
class VideoPlayer;
}

namespace longshot {

// The game's own cross-promotion banners: a list downloaded at most once a refresh period (else
// read from the cache file "ingamebanner.txt" in the documents folder), its pictures and videos
// downloaded beside it, one banner shown at random on ShowBanner(true), and a tap that opens the
// advertised app's store page and reports "clickBanner".
//
// Everything a server sends is treated as hostile: only http and https, limited redirects, sizes
// and times; a failed request (an HTTP error status included) stores nothing; a file is saved
// (whole, by rename) only under a plain file name and only when its bytes are a picture or a video
// of the container its name says; a product id must have the package-name form to be opened.
class NRBannerAds : public ServiceSingleton<NRBannerAds> {
  public:
    // Empties the list and loads it from the cache within the refresh period, else from url_AND.
    void LoadBanner();
    // Remembers `enable`; once a list is ready, hides the banner and, when enabled, shows one
    // banner picked at random (a list that is not ready yet shows one as soon as it is).
    void ShowBanner(bool enable);
    // The number of whole refresh periods since 1 January 2019 00:00 UTC by `clock`.
    int CurrentBannerPeriod() const;

    // Scene settings.
    std::string url_AND;  // the banner-list endpoint; empty: no download
    std::string url_IOS;  // another build's endpoint, never read here
    bool autoLoad = true;
    platform::Ref<platform::SceneObject> bannerArea;       // the frame, shown while a banner is
    platform::Ref<platform::SceneObject> bannerVideoArea;  // with a Button
    platform::Ref<platform::SceneObject> bannerImageArea;  // with an Image and a Button
    platform::Ref<platform::SceneObject> videoPlayer;      // with a VideoPlayer
    // What a server may cost: bytes of the list and of each file, seconds to connect and for a whole
    // download, and the slowest speed (bytes a second, kept up over lowSpeedSeconds) that goes on.
    int listMaxBytes = 64 * 1024;
    int fileMaxBytes = 8 * 1024 * 1024;
    float connectTimeout = 10;
    float downloadTimeout = 60;
    int lowSpeedBytesPerSecond = 256;
    int lowSpeedSeconds = 10;

    // State.
    bool ready = false;
    bool showBanner = false;
    std::vector<std::shared_ptr<BannerInfo>> bannerList;
    int currentSelectBannerIndex = 0;
    const int bannerRefreshTime = 24;  // hours
    bool videoFailed = false;          // the device's API level is too old for video banners
    // The wall clock of the refresh period.
    std::function<std::chrono::system_clock::time_point()> clock = [] {
        return std::chrono::system_clock::now();
    };

    static void Fields(platform::FieldTable<NRBannerAds>& t) {
        t.Add("url_AND", &NRBannerAds::url_AND)
            .Add("url_IOS", &NRBannerAds::url_IOS)
            .Add("autoLoad", &NRBannerAds::autoLoad)
            .Add("bannerArea", &NRBannerAds::bannerArea)
            .Add("bannerVideoArea", &NRBannerAds::bannerVideoArea)
            .Add("bannerImageArea", &NRBannerAds::bannerImageArea)
            .Add("videoPlayer", &NRBannerAds::videoPlayer)
            .Add("listMaxBytes", &NRBannerAds::listMaxBytes)
            .Add("fileMaxBytes", &NRBannerAds::fileMaxBytes)
            .Add("connectTimeout", &NRBannerAds::connectTimeout)
            .Add("downloadTimeout", &NRBannerAds::downloadTimeout)
            .Add("lowSpeedBytesPerSecond", &NRBannerAds::lowSpeedBytesPerSecond)
            .Add("lowSpeedSeconds", &NRBannerAds::lowSpeedSeconds);
    }

  protected:
    void OnStarted() override;

  private:
    using Finish = std::function<void(int)>;

    platform::Routine GetBannerInfo();
    void ParseData(const std::vector<std::string>& lines, Finish finish);
    void GetBannerInfoLocal();
    void ParseDataLocal(const std::vector<std::string>& lines);
    platform::Routine DownloadResFile(std::shared_ptr<BannerInfo> info, Finish finish);
    void ListComplete();
    void ReadApiLevel();

    void ShowImageBanner(int index);
    void ShowVideoBanner(int index);
    platform::Routine PlayVideo(platform::Ref<platform::media::VideoPlayer> vp);
    void StopVideo();
    // Puts CustomListener on the area's button as its one listener from this service.
    void ListenOn(platform::SceneObject& area, platform::ui::ClickEvent::ListenerId& listener);
    void CustomListener();
    void SendClickEvent(const std::string& url, const std::string& img);
    void SaveBannerTime();
    platform::net::RequestLimits DownloadLimits(int maxBytes) const;

    std::shared_ptr<platform::net::WebRequest> listRequest_;
    uint64_t loadNumber_ = 0;  // downloads of an earlier load finish into nothing
    platform::RoutineHandle playVideoRoutine_;
    platform::ui::ClickEvent::ListenerId imageListener_ = 0;
    platform::ui::ClickEvent::ListenerId videoListener_ = 0;
};

// The run's banner-list endpoint from the build settings or the command line; when set, it fills
// url_AND as the service starts.
void SetBannerListEndpoint(std::string url);

}  // namespace longshot
