/*
 * Shows cross-promotion banners from a list that is downloaded once per refresh period and read
 * from the documents folder in between. LoadBanner chooses between the two sources, and both fill
 * bannerList through the same record parser. A download counts as complete when the last banner
 * file has ended, well or badly; only then is the period saved and ready set. ShowBanner may be
 * called earlier: it remembers the wish, and the load repeats the call once ready. Each showing
 * picks a random entry and ends the video of the one before.
 */
#include "monetisation/NRBannerAds.h"

#include <algorithm>
#include <filesystem>

#include "build_settings.h"
#include "monetisation/BannerFiles.h"
#include "monetisation/BannerList.h"
#include "platform/frame/random.h"
#include "platform/frame/run_local.h"
#include "platform/media/image_decoding.h"
#include "platform/media/open_url.h"
#include "platform/media/operating_system.h"
#include "platform/media/video_player.h"
#include "platform/sdk/event_log.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/file_io.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/image.h"

namespace longshot {

using platform::log::Error;
using platform::log::Info;
namespace files = banner_files;

namespace {

constexpr const char* kPeriodKey = "ingamebannerTime";
constexpr const char* kCacheFile = "ingamebanner.txt";
constexpr int kMinVideoApiLevel = 21;
constexpr float kVideoPollSeconds = 0.01666f;
constexpr float kVideoPrepareSeconds = 5;
constexpr long kMaxRedirects = 3;

struct BannerListEndpoint : platform::RunLocal<BannerListEndpoint> {
    std::string url;
};

// The API level in an Android description ("... API-19 ..."): the number in the three characters
// after the first "-"; none when they hold none.
std::optional<int> ApiLevelOf(const std::string& description) {
    const size_t dash = description.find('-');
    if (dash == std::string::npos) {
        return std::nullopt;
    }
    // The third character may be the blank after a two-digit level: "API-19 x" gives "19 ", which
    // still reads as 19.
    return banner_list::ParseWholeNumber(std::string_view(description).substr(dash + 1, 3));
}

// Documents-folder files of this service: only plain names, so no path leaves the folder.
std::optional<std::filesystem::path> PathForDocumentsFile(const std::string& fileName) {
    // FileNameOf shortens anything with a folder in it, so the result differs from the input:
    // "a/b.png" gives "b.png" and is refused.
    if (files::FileNameOf(fileName) != fileName) {
        return std::nullopt;
    }
    return platform::storage::DocumentsFolder() / fileName;
}

void WriteStringToFile(const std::string& text, const std::string& fileName) {
    if (const auto path = PathForDocumentsFile(fileName)) {
        std::string error;
        if (!platform::storage::WriteAllBytes(*path, text, error)) {
            Error("{}", error);
        }
    }
}

std::optional<std::string> ReadStringFromFile(const std::string& fileName) {
    const auto path = PathForDocumentsFile(fileName);
    std::string error;
    // The reason for a failed read is dropped: a missing cache and an unreadable one look the same
    // to the caller.
    return path ? platform::storage::ReadAllBytes(*path, error) : std::nullopt;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* found = object.get()) {
        found->SetActive(active);
    }
}

}  // namespace

void SetBannerListEndpoint(std::string url) {
    // Takes effect only if set before OnStarted, which reads it once; an empty one leaves url_AND
    // as it was.
    BannerListEndpoint::Get().url = std::move(url);
}

void NRBannerAds::OnStarted() {
    SetActive(bannerArea, false);
    // Read before any loading, because ShowVideoBanner relies on videoFailed.
    ReadApiLevel();
    if (const std::string& endpoint = BannerListEndpoint::Get().url; !endpoint.empty()) {
        url_AND = endpoint;
    }
    if (autoLoad) {
        LoadBanner();
    }
}

void NRBannerAds::ReadApiLevel() {
    if (platform::storage::CurrentPlatformKind() == platform::storage::PlatformKind::Desktop) {
        Info("apiLevel: the desktop has no API level; video banners are played");
        return;
    }
    const std::string description = platform::media::OperatingSystemDescription();
    const std::optional<int> level = ApiLevelOf(description);
    if (!level) {
        Info("apiLevel: none in '{}'; video banners are played", description);
        return;
    }
    Info("apiLevel {} 0", *level);
    // Level 20 turns video banners off and level 21 leaves them on.
    videoFailed = *level < kMinVideoApiLevel;
}

// Numbers the refresh periods since the start of 2019. With a refresh time of 24 hours, 3 January
// 2019 at 00:00 is 172800 s / 86400 s = period 2. The refresh time is in hours and must not be 0,
// as it is the divisor. The number is compared with the saved one, so changing the refresh time
// also makes the saved one stale.
int NRBannerAds::CurrentBannerPeriod() const {
    using namespace std::chrono;
    const sys_seconds start = sys_days{year{2019} / January / 1};
    const int64_t seconds = duration_cast<std::chrono::seconds>(clock() - start).count();
    return static_cast<int>(seconds / (static_cast<int64_t>(bannerRefreshTime) * 3600));
}

void NRBannerAds::LoadBanner() {
    const int stored = platform::storage::Preferences().GetInt(kPeriodKey, 0);
    bannerList.clear();
    // Makes the finish callback of an earlier load harmless: it compares its own number with this
    // one before it calls ListComplete.
    ++loadNumber_;
    if (stored == CurrentBannerPeriod()) {
        GetBannerInfoLocal();
    } else {
        StartRoutine(GetBannerInfo());
    }
}

// Limits shared by the list and the banner files, whose URLs come from a server; local file URLs
// are refused for both.
platform::net::RequestLimits NRBannerAds::DownloadLimits(int maxBytes) const {
    return {.allowFileUrls = false,
            .maxRedirects = kMaxRedirects,
            .connectTimeoutMs = static_cast<long>(connectTimeout * 1000),
            .totalTimeoutMs = static_cast<long>(downloadTimeout * 1000),
            .lowSpeedBytesPerSecond = lowSpeedBytesPerSecond,
            .lowSpeedSeconds = lowSpeedSeconds,
            .maxBytes = static_cast<size_t>(std::max(maxBytes, 1))};
}

platform::Routine NRBannerAds::GetBannerInfo() {
    if (url_AND.empty()) {
        co_return;
    }
    listRequest_ = platform::net::WebRequest::Get(url_AND, DownloadLimits(listMaxBytes));
    // The raw pointer stays usable only while listRequest_ holds the request, so the member is
    // reset after the last use of pending.
    const platform::net::WebRequest* pending = listRequest_.get();
    co_await platform::WaitUntil([pending] { return pending->isDone(); });
    // The period is not saved on failure, so the next LoadBanner tries the download again.
    if (!pending->error().empty()) {
        Error("The banner list {} could not be downloaded: {}", url_AND, pending->error());
        listRequest_.reset();
        co_return;
    }
    const std::vector<std::string> lines = banner_list::SplitLines(pending->text());
    if (banner_list::HasMarker(lines)) {
        // The list is cached before its files have arrived, but the period is saved only in
        // ListComplete. If the app ends in between, the stored period is still the old one and the
        // next start downloads everything again.
        WriteStringToFile(std::string(pending->text()), kCacheFile);
        const uint64_t load = loadNumber_;
        ParseData(lines, [this, load](int) {
            if (load == loadNumber_) {
                ListComplete();
            }
        });
    } else {
        Info("The banner list {} offers no banners", url_AND);
        // Caches a list with the marker and no records. For the rest of the period
        // GetBannerInfoLocal then reads a valid empty list instead of asking the server again.
        WriteStringToFile("1\n", kCacheFile);
        SaveBannerTime();
        listRequest_.reset();
    }
}

// Starts one download per URL and calls finish after the last one has ended. With three URLs the
// count rises to 3 and each ending takes 1 off, whatever its result, so one failed file does not
// hold up the others.
void NRBannerAds::ParseData(const std::vector<std::string>& lines, Finish finish) {
    // Every download ends in a later frame than this parse, so the count cannot reach zero here.
    auto checkCount = std::make_shared<int>(0);
    // Shared because every download's callback needs the same finish, which outlives this call.
    auto finishOnce = std::make_shared<Finish>(std::move(finish));
    banner_list::ParseRecords(lines, bannerList, [&](const std::shared_ptr<BannerInfo>& info) {
        ++*checkCount;
        StartRoutine(DownloadResFile(info, [checkCount, finishOnce](int) {
            if (--*checkCount == 0) {
                (*finishOnce)(1);
            }
        }));
    });
}

void NRBannerAds::GetBannerInfoLocal() {
    const std::optional<std::string> text = ReadStringFromFile(kCacheFile);
    if (!text) {
        return;
    }
    const std::vector<std::string> lines = banner_list::SplitLines(*text);
    if (!banner_list::HasMarker(lines)) {
        return;
    }
    ParseDataLocal(lines);
    // Must come before ShowBanner, which does nothing until ready is set.
    ready = true;
    if (showBanner) {
        ShowBanner(true);
    }
}

void NRBannerAds::ParseDataLocal(const std::vector<std::string>& lines) {
    banner_list::ParseRecords(lines, bannerList, [](const std::shared_ptr<BannerInfo>& info) {
        // The name comes from the URL alone, without looking for the file. A picture that was
        // never saved is noticed only when ShowImageBanner cannot read it.
        info->fileName = files::FileNameOf(info->url).value_or("");
    });
}

// Fetches one banner file, checks it and saves it. Each way out calls finish once, which
// ParseData's count depends on. The shared pointer keeps the record alive even if bannerList is
// cleared during the download.
platform::Routine NRBannerAds::DownloadResFile(std::shared_ptr<BannerInfo> info, Finish finish) {
    const std::optional<std::string> name = files::FileNameOf(info->url);
    if (!name || files::KindOf(*name) == files::Kind::None) {
        Error("The banner file {} has no plain name of a picture or video; it is not downloaded", info->url);
        // Without this wait finish could run while ParseData is still starting downloads, and the
        // count would drop to 0 after the first entry.
        co_await platform::WaitFrame();
        info->fileName = "";
        finish(0);
        co_return;
    }
    const auto request = platform::net::WebRequest::Get(info->url, DownloadLimits(fileMaxBytes));
    const platform::net::WebRequest* pending = request.get();
    co_await platform::WaitUntil([pending] { return pending->isDone(); });
    std::string error = pending->error();
    if (!error.empty()) {
        Error("The banner file {} could not be downloaded: {}", info->url, error);
        finish(0);
        co_return;
    }
    const std::optional<std::filesystem::path> path = PathForDocumentsFile(*name);
    // The bytes are checked before they are written, so an unusable download does not overwrite a
    // file saved earlier under that name.
    if (!files::IsUsableFile(*name, AsBytes(pending->bytes()), error) || !path ||
        !platform::storage::WriteAllBytes(*path, pending->bytes(), error)) {
        Error("The banner file {} is not kept: {}", info->url, error);
        finish(0);
        co_return;
    }
    // Set only after the write succeeded; until then ShowBanner treats the entry as having nothing
    // to show.
    info->fileName = *name;
    finish(1);
}

void NRBannerAds::ListComplete() {
    SaveBannerTime();
    ready = true;
    listRequest_.reset();
    if (showBanner) {
        ShowBanner(true);
    }
}

// Hides the current banner and, if enabled, shows a random one. A call before the list is ready
// only records the wish, which ListComplete or GetBannerInfoLocal then carries out.
void NRBannerAds::ShowBanner(bool enable) {
    showBanner = enable;
    if (!ready) {
        return;
    }
    StopVideo();
    SetActive(bannerArea, false);
    if (bannerList.empty()) {
        return;
    }
    // Drawn before the test of enable, so hiding a banner uses up a random number as well.
    const int index = platform::Random::Range(0, static_cast<int>(bannerList.size()));
    if (!enable) {
        return;
    }
    SetActive(bannerImageArea, false);
    SetActive(bannerVideoArea, false);
    // An unset name counts as empty and falls under None, which leaves the whole banner area
    // hidden.
    switch (files::KindOf(bannerList[index]->fileName.value_or(""))) {
        case files::Kind::Image:
            ShowImageBanner(index);
            break;
        case files::Kind::Video:
            ShowVideoBanner(index);
            break;
        case files::Kind::None:
            break;
    }
}

void NRBannerAds::ShowImageBanner(int index) {
    currentSelectBannerIndex = index;
    // Safe to dereference only because ShowBanner calls this for a name that KindOf recognised, so
    // it is set.
    const std::string& fileName = *bannerList[index]->fileName;
    const auto path = PathForDocumentsFile(fileName);
    platform::SceneObject* area = bannerImageArea.get();
    platform::ui::Image* image = area != nullptr ? area->GetComponent<platform::ui::Image>() : nullptr;
    if (!path || image == nullptr) {
        return;
    }
    std::string error;
    const std::optional<std::string> bytes = platform::storage::ReadAllBytes(*path, error);
    auto sprite = bytes ? platform::media::DecodeSprite(AsBytes(*bytes), error) : nullptr;
    if (!sprite) {
        Error("The banner picture {} cannot be shown: {}", path->string(), error);
        return;
    }
    image->SetSprite(std::move(sprite));
    // The areas are switched on only after the picture is in place, so any failure above leaves
    // the banner hidden and not blank.
    area->SetActive(true);
    ListenOn(*area, imageListener_);
    SetActive(bannerArea, true);
}

void NRBannerAds::ShowVideoBanner(int index) {
    if (videoFailed) {
        return;
    }
    platform::SceneObject* holder = videoPlayer.get();
    auto* player = holder != nullptr ? holder->GetComponent<platform::media::VideoPlayer>() : nullptr;
    if (player == nullptr) {
        Error("The video banner has no video player");
        SetActive(bannerVideoArea, false);
        return;
    }
    const auto path = PathForDocumentsFile(*bannerList[index]->fileName);
    if (!path) {
        return;
    }
    player->url = path->string();
    player->Prepare();
    currentSelectBannerIndex = index;
    // Preparing takes time, so the routine waits for it and makes the area visible; the handle is
    // kept for StopVideo.
    playVideoRoutine_ = StartRoutine(PlayVideo(platform::Ref<platform::media::VideoPlayer>(player)));
}

platform::Routine NRBannerAds::PlayVideo(platform::Ref<platform::media::VideoPlayer> vp) {
    float time = 0;
    while (true) {
        // Looked up again on each pass because the player may be destroyed while the routine
        // waits.
        platform::media::VideoPlayer* player = vp.get();
        if (player == nullptr) {
            co_return;
        }
        if (player->isPrepared()) {
            player->Play();
            SetActive(bannerArea, true);
            SetActive(bannerVideoArea, true);
            if (platform::SceneObject* area = bannerVideoArea.get()) {
                ListenOn(*area, videoListener_);
            }
            co_return;
        }
        time += kVideoPollSeconds;
        co_await platform::WaitSeconds(kVideoPollSeconds);
        // Time is the sum of the requested waits, not a measured one: 300 x 0.01666 = 4.998 is not
        // yet over 5, so the routine gives up after wait 301 and the banner stays hidden.
        if (time > kVideoPrepareSeconds) {
            co_return;
        }
    }
}

// A video being prepared or played for the last pick ends when the banner changes or hides.
void NRBannerAds::StopVideo() {
    // The routine goes first, so it cannot start the player again after the stop below.
    StopRoutine(playVideoRoutine_);
    playVideoRoutine_ = {};
    if (platform::SceneObject* holder = videoPlayer.get()) {
        if (auto* player = holder->GetComponent<platform::media::VideoPlayer>()) {
            player->Stop();
        }
    }
}

void NRBannerAds::ListenOn(platform::SceneObject& area, platform::ui::ClickEvent::ListenerId& listener) {
    if (auto* button = area.GetComponent<platform::ui::Button>()) {
        // Removes the listener of the previous showing; otherwise each showing would add one and a
        // single tap would open the page several times.
        button->onClick.RemoveListener(listener);
        listener = button->onClick.AddListener([this] { CustomListener(); });
    }
}

void NRBannerAds::CustomListener() {
    // The list may have been cleared or reloaded since the pick: after a clear, index 0 is no
    // longer below size 0.
    if (currentSelectBannerIndex < 0 || currentSelectBannerIndex >= static_cast<int>(bannerList.size())) {
        return;
    }
    const BannerInfo& info = *bannerList[currentSelectBannerIndex];
    if (const auto page = files::ProductPageUrl(LONGSHOT_STORE_PAGE_HOST, info.productID)) {
        platform::media::OpenUrl(*page);
    } else {
        Error("The banner's product id '{}' is not a package name; no store page is opened", info.productID);
    }
    // Reported even when no page was opened.
    SendClickEvent(info.productID, info.url);
}

void NRBannerAds::SendClickEvent(const std::string& url, const std::string& img) {
    // As CustomListener calls it, "url" carries the product id and "img" the address of the banner
    // file.
    platform::event_log::Append("analytics", "clickBanner", std::nullopt, {{"url", url}, {"img", img}});
}

void NRBannerAds::SaveBannerTime() {
    platform::storage::PreferenceStore& store = platform::storage::Preferences();
    // Stores the period at the time of saving, so a load that runs across a period boundary counts
    // for the new period.
    store.SetInt(kPeriodKey, CurrentBannerPeriod());
    store.Save();
}

}  // namespace longshot
