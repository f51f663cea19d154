/*
 * Runs NRBannerAds against a local HTTP server and follows its banner list from download through
 * cache to the screen. Start() builds a new runtime on the same user folder and so acts as an app
 * restart, while a new TempFolder acts as a fresh install. A test first sets the server's answers
 * and the fixture's fields, then calls Start() and runs frames until the service is ready. The
 * clock is the test's own, so periods change without waiting. The later tests feed it broken files
 * and lists.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "build_settings.h"
#include "monetisation/NRBannerAds.h"
#include "platform/log/log.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/open_url.h"
#include "platform/media/operating_system.h"
#include "platform/media/video_player.h"
#include "platform/net/loopback_server.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/temp_folder.h"
#include "platform/storage/user_dirs.h"
#include "platform/ui/image.h"

namespace longshot {
namespace {

namespace fs = std::filesystem;
namespace hostile = testing_support::hostile;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The banner service in a bare run of its own, with the objects it shows, on a user folder that
// outlives the run, so a new Start() is the next start of the app.
class BannerTest : public ::testing::Test {
  protected:
    // A plain copy of one list record. The defaulted comparison lets a whole list be checked with
    // a single EXPECT_EQ.
    struct Entry {
        int type;
        std::string url;
        std::optional<std::string> fileName;
        std::string productID;
        bool operator==(const Entry&) const = default;
    };

    // Fields such as listPath, platformKind and osDescription are read here, so changing them
    // takes effect at the next Start().
    void Start() {
        // The old runtime is destroyed before the new one is built, so two never exist at once.
        // The raw pointers into its scene are all set again below.
        runtime.reset();
        runtime = std::make_unique<platform::Runtime>();
        runtime->SetHeadless(true);
        platform::SetCurrentUserDirs(platform::UserDirs::Under(user->path()));
        platform::storage::SetPlatformKind(platformKind);
        if (!osDescription.empty()) {
            platform::media::SetOperatingSystemDescription(osDescription);
        }
        platform::Scene& scene = runtime->scene();
        area = scene.CreateObject("BannerArea");
        imageArea = scene.CreateObject("ImageArea", area);
        imageArea->AddComponent<platform::ui::Image>();
        imageArea->AddComponent<platform::ui::Button>();
        videoArea = scene.CreateObject("VideoArea", area);
        videoArea->AddComponent<platform::ui::Image>();
        videoArea->AddComponent<platform::ui::Button>();
        player = videoArea->AddComponent<platform::media::VideoPlayer>();
        // The video is drawn into the image on the same object, so a test can read the size of its
        // frames from there.
        player->targetImage =
            platform::Ref<platform::ui::Image>(videoArea->GetComponent<platform::ui::Image>());
        banners = scene.CreateObject("NRBannerAds")->AddComponent<NRBannerAds>();
        banners->url_AND = server.Url(listPath);
        banners->bannerArea = platform::Ref<platform::SceneObject>(area);
        banners->bannerImageArea = platform::Ref<platform::SceneObject>(imageArea);
        banners->bannerVideoArea = platform::Ref<platform::SceneObject>(videoArea);
        banners->videoPlayer = platform::Ref<platform::SceneObject>(videoArea);
        // Small limits and short timeouts let the tests exceed them quickly: a 5000-byte list is
        // over 4096, and a file of 100 KiB is over 64 KiB. The timeouts of three seconds stay
        // within the five seconds StepUntil() waits.
        banners->listMaxBytes = 4096;
        banners->fileMaxBytes = 64 * 1024;
        banners->connectTimeout = 3;
        banners->downloadTimeout = 3;
        banners->lowSpeedBytesPerSecond = 100;
        banners->lowSpeedSeconds = 1;
        // Reads the field at each call, so the service sees a changed time at once.
        banners->clock = [this] { return now; };
        Frame();  // starts the service
    }
    void Frame() {
        runtime->Frame(1.0f / 60.0f);
        // Frames advance game time, but downloads need real time; the pause gives them some and
        // keeps the waiting loops from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs frames until `condition` holds or five seconds of real time have passed.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            Frame();
        }
        // Tested once more after the loop, so a condition that comes true in the very last frame
        // still counts.
        return condition();
    }
    std::vector<Entry> Entries() const {
        std::vector<Entry> entries;
        for (const auto& info : banners->bannerList) {
            entries.push_back({info->bannerType, info->url, info->fileName, info->productID});
        }
        return entries;
    }
    fs::path Documents(const std::string& name) const { return user->path() / "cache" / name; }
    // Puts the ending after every line, the last one too: "1" and "5" become "1\n5\n".
    std::string List(const std::vector<std::string>& lines, const std::string& end = "\n") const {
        std::string text;
        for (const std::string& line : lines) {
            text += line + end;
        }
        return text;
    }
    // Gives 0 when no period has been stored yet, which the tests use as the sign that nothing was
    // saved.
    int StoredPeriod() const { return platform::storage::Preferences().GetInt("ingamebannerTime", 0); }
    bool Shown() const { return area->activeSelf(); }
    // Needs a picture to be set, so it is called only once a banner is shown.
    platform::Vec2 ShownPictureSize() const {
        return imageArea->GetComponent<platform::ui::Image>()->currentSprite()->pixelSize;
    }

    // Members are destroyed in reverse order, so the runtime goes first, while the server and the
    // user folder it may still be using exist.
    testing_support::LoopbackServer server;
    std::unique_ptr<testing_support::TempFolder> user = std::make_unique<testing_support::TempFolder>();
    // Noon UTC leaves twelve hours on either side before the period changes.
    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours(12);
    platform::storage::PlatformKind platformKind = platform::storage::PlatformKind::Desktop;
    std::string osDescription;
    std::string listPath = "/list.txt";
    std::unique_ptr<platform::Runtime> runtime;
    platform::SceneObject* area = nullptr;
    platform::SceneObject* imageArea = nullptr;
    platform::SceneObject* videoArea = nullptr;
    platform::media::VideoPlayer* player = nullptr;
    NRBannerAds* banners = nullptr;
    const std::string png = testing_support::PngBytes(96, 32);
};

TEST_F(BannerTest, TheListIsDownloadedOncePerPeriodAndReadFromTheCacheInBetween) {
    const std::string list = List({"1", "5", server.Url("/files/c.png"), "app.one"});
    server.Serve("/list.txt", list, "text/plain");
    server.Serve("/files/c.png", png, "image/png");

    Start();  // first start: nothing stored, so the list is downloaded
    ASSERT_TRUE(StepUntil([&] { return banners->ready; }));
    EXPECT_EQ(Entries(), (std::vector<Entry>{{5, server.Url("/files/c.png"), "c.png", "app.one"}}));
    EXPECT_EQ(ReadFile(Documents("ingamebanner.txt")), list);
    EXPECT_EQ(ReadFile(Documents("c.png")), png);
    EXPECT_EQ(StoredPeriod(), banners->CurrentBannerPeriod());
    // The seven years 2019 to 2025 have 7 × 365 + 2 leap days = 2557 days, and 24 December comes
    // 357 days after 1 January: 2557 + 357 = 2914.
    EXPECT_EQ(banners->CurrentBannerPeriod(), 2914);  // days from 1 January 2019 to 24 December 2026
    // One request for the list and one for the picture.
    EXPECT_EQ(server.AllRequests(), 2);

    now += std::chrono::hours(11);  // 23:00 UTC, the same period
    Start();
    EXPECT_TRUE(banners->ready);  // read from the cache as the service started
    EXPECT_EQ(Entries(), (std::vector<Entry>{{5, server.Url("/files/c.png"), "c.png", "app.one"}}));
    // A few more frames give a late request the chance to show up in the count below.
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    EXPECT_EQ(server.AllRequests(), 2);

    now += std::chrono::hours(1);  // 00:00 UTC, the next period
    Start();
    // Start() has run only one frame, and a cached list would already be ready by now; this one
    // has to be fetched again.
    EXPECT_FALSE(banners->ready);
    ASSERT_TRUE(StepUntil([&] { return banners->ready; }));
    EXPECT_EQ(server.Requests("/list.txt"), 2);
    EXPECT_EQ(StoredPeriod(), 2915);
}

TEST_F(BannerTest, EachListTextGivesItsEntriesDownloadedAndFromTheCache) {
    const std::string c = server.Url("/files/c.png");
    const std::string d = server.Url("/files/d.png");
    server.Serve("/files/c.png", png);
    server.Serve("/files/d.png", png);
    struct Case {
        std::string name;
        std::string list;
        std::vector<Entry> entries;
    };
    // After the marker line, records take three lines each: type, address and product id. In the
    // third case the three empty lines fill one record's place and yield no entry, so the 7 is
    // still read as a type. In the fourth, x is no number, and nothing after it is read.
    const std::vector<Case> cases = {
        {"lines ended by \\n", List({"1", "5", c, "app.one"}), {{5, c, "c.png", "app.one"}}},
        {"lines ended by \\r\\n", List({"1", "5", c, "app.one"}, "\r\n"), {{5, c, "c.png", "app.one"}}},
        {"empty lines keep their places",
         List({"1", "5", c, "app.one", "", "", "", "7", d, "app.two"}),
         {{5, c, "c.png", "app.one"}, {7, d, "d.png", "app.two"}}},
        {"a bad type line ends the list",
         List({"1", "5", c, "app.one", "x", d, "app.two"}),
         {{5, c, "c.png", "app.one"}}},
        {"a trailing record without its product id is dropped",
         List({"1", "5", c, "app.one", "6", d}),
         {{5, c, "c.png", "app.one"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh folder forgets the stored period; with the old one the service would read the
        // previous case's list from its cache.
        user = std::make_unique<testing_support::TempFolder>();
        server.Serve("/list.txt", test.list);
        Start();
        ASSERT_TRUE(StepUntil([&] { return banners->ready; }));
        EXPECT_EQ(Entries(), test.entries);
        // The text is cached byte for byte, bad records and line endings included, so the start
        // from the cache has to parse it again with the same result.
        EXPECT_EQ(ReadFile(Documents("ingamebanner.txt")), test.list);
        Start();  // the same period: from the cache
        EXPECT_TRUE(banners->ready);
        EXPECT_EQ(Entries(), test.entries);
    }
}

TEST_F(BannerTest, AListWithoutTheMarkerCachesAnEmptyListAndShowsNothing) {
    for (const std::string& list : {List({"0", "5", server.Url("/files/c.png"), "app.one"}),
                                    std::string("<html><body>Welcome</body></html>")}) {
        SCOPED_TRACE(list);
        user = std::make_unique<testing_support::TempFolder>();
        server.Serve("/list.txt", list);
        server.Serve("/files/c.png", png);
        Start();
        banners->ShowBanner(true);
        ASSERT_TRUE(StepUntil([&] { return fs::exists(Documents("ingamebanner.txt")); }));
        // What is cached isn't the server's text but the marker alone, which reads back as a valid
        // list without entries.
        EXPECT_EQ(ReadFile(Documents("ingamebanner.txt")), "1\n");
        // Storing the period means the list isn't asked for again until the next one.
        EXPECT_EQ(StoredPeriod(), banners->CurrentBannerPeriod());
        // The run that downloaded such a list never becomes ready; the next start, reading the
        // empty list from the cache, does.
        EXPECT_FALSE(banners->ready);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(server.Requests("/files/c.png"), 0);
        Start();  // the same period: the empty list from the cache
        banners->ShowBanner(true);
        EXPECT_TRUE(banners->ready);
        EXPECT_TRUE(Entries().empty());
        EXPECT_FALSE(Shown());
    }
}

TEST_F(BannerTest, ABannerAskedForEarlyShowsWhenReadyHidesAndATapOpensItsStorePage) {
    const std::string c = server.Url("/files/c.png");
    server.Serve("/list.txt", List({"1", "5", c, "app.one"}));
    server.Serve("/files/c.png", png);
    Start();
    // Asked for before the list has arrived. The request is remembered, so the banner appears
    // later without a second call.
    banners->ShowBanner(true);
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(StepUntil([&] { return banners->ready; }));
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(imageArea->activeSelf());
    EXPECT_FALSE(videoArea->activeSelf());
    EXPECT_EQ(ShownPictureSize(), platform::Vec2(96, 32));

    banners->ShowBanner(false);
    EXPECT_FALSE(Shown());
    banners->ShowBanner(true);
    banners->ShowBanner(true);
    EXPECT_TRUE(Shown());
    auto& click = imageArea->GetComponent<platform::ui::Button>()->onClick;
    // Showing the banner repeatedly must not add listeners, or one tap would open the store page
    // several times.
    EXPECT_EQ(click.listenerCount(), 1);

    click.Invoke();
    EXPECT_EQ(platform::media::OpenedUrls(), std::vector<std::string>{std::string(LONGSHOT_STORE_PAGE_HOST) +
                                                                      "store/apps/details?id=app.one"});
    std::ifstream events(user->path() / "events.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    const platform::Json event = platform::Json::parse(line);
    EXPECT_EQ(event["sink"], "analytics");
    EXPECT_EQ(event["name"], "clickBanner");
    // The url parameter carries the product id, and the picture's address is under img.
    EXPECT_EQ(event["params"], (platform::Json{{"url", "app.one"}, {"img", c}}));

    // A product id that is no package name opens nothing.
    for (const std::string id : {"app.one&x=1", "../store", "app..one", "app one", ".app"}) {
        platform::log::Capture capture;
        // The entry is changed after the listener was attached, so the id has to be read and
        // checked at the moment of the tap.
        banners->bannerList[0]->productID = id;
        click.Invoke();
        // Still the one page opened by the valid tap above.
        EXPECT_EQ(platform::media::OpenedUrls().size(), 1u) << id;
        EXPECT_TRUE(capture.Contains("not a package name")) << id;
    }
}

TEST_F(BannerTest, VideoBannersNeedApiLevel21AndUnknownKindsAreNeverShown) {
    // The length is given because the text starts with zero bytes, at which a plain C string would
    // end. The literal is split because the f of ftyp is a hex digit and would otherwise become
    // part of the \x18 escape: 4 + 8 = 12 bytes.
    const std::string mp4Like = std::string(
                                    "\0\0\0\x18"
                                    "ftypisom",
                                    12) +
                                std::string(100, '\0');
    server.Serve("/files/a.mp4", mp4Like);
    server.Serve("/files/b.mp4", mp4Like);
    server.Serve("/files/b.gif", "GIF89a");
    server.Serve("/files/noext", png);
    platformKind = platform::storage::PlatformKind::Android;
    osDescription = "Android OS 4.4.2 / API-19 (KOT49H/eng.build.20140507)";
    server.Serve("/list.txt", List({"1", "1", server.Url("/files/a.mp4"), "app.a", "1",
                                    server.Url("/files/b.mp4"), "app.b"}));
    {
        // Captures only this start, where the API level is read from the system description and
        // logged.
        platform::log::Capture capture;
        Start();
        EXPECT_TRUE(capture.Contains("apiLevel 19 0"));
    }
    // API level 19 is below the 21 that video needs, so video is ruled out from the start.
    EXPECT_TRUE(banners->videoFailed);
    ASSERT_TRUE(StepUntil([&] { return banners->ready; }));
    // Asked several times, since a single call says little about a list of two entries.
    for (int show = 0; show < 8; ++show) {
        banners->ShowBanner(true);
        // A video appears only after its player is prepared, so each attempt gets a few frames
        // before the banner is judged hidden.
        for (int frame = 0; frame < 5; ++frame) {
            Frame();
        }
        EXPECT_FALSE(Shown());
    }

    // Without a new folder the list of the first half would be read from the cache, as the period
    // is the same.
    user = std::make_unique<testing_support::TempFolder>();
    osDescription = "Android OS 12 / API-31 (SP1A)";
    server.Serve("/list.txt", List({"1", "1", server.Url("/files/b.gif"), "app.a", "1",
                                    server.Url("/files/noext"), "app.b"}));
    Start();
    // Video is allowed here, so it is the file names, one ending in .gif and one without an
    // extension, that keep these entries from being shown.
    EXPECT_FALSE(banners->videoFailed);
    ASSERT_TRUE(StepUntil([&] { return banners->ready; }));
    for (int show = 0; show < 8; ++show) {
        banners->ShowBanner(true);
        EXPECT_FALSE(Shown());
    }
    EXPECT_EQ(server.Requests("/files/b.gif") + server.Requests("/files/noext"), 0);  // never fetched
}

TEST_F(BannerTest, AVideoBannerShowsOnceItsPlayerIsPreparedAndPlays) {
    if (!testing_support::HasFfmpegCommand()) {
        GTEST_SKIP() << "the ffmpeg command is not installed (Debian package ffmpeg); no video fixture";
    }
    // The clip is made outside the user folder, so the service can get it only by downloading.
    testing_support::TempFolder fixtures;
    ASSERT_TRUE(testing_support::MakeVideo(fixtures / "clip.mp4"));
    server.Serve("/files/clip.mp4", ReadFile(fixtures / "clip.mp4"), "video/mp4");
    server.Serve("/list.txt", List({"1", "2", server.Url("/files/clip.mp4"), "app.video"}));
    Start();
    ASSERT_TRUE(StepUntil([&] { return banners->ready; }));
    banners->ShowBanner(true);
    // Unlike a picture, the video isn't visible straight after ShowBanner(); the player has to be
    // prepared first.
    ASSERT_TRUE(StepUntil([&] { return Shown(); }));
    EXPECT_TRUE(videoArea->activeSelf());
    EXPECT_FALSE(imageArea->activeSelf());
    EXPECT_TRUE(player->isPlaying());
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
    }
    // Thirty frames are half a second of game time. A lower bound is used because the decoder's
    // exact pace isn't fixed.
    EXPECT_GE(player->framesShown(), 10u);
    EXPECT_EQ(videoArea->GetComponent<platform::ui::Image>()->currentSprite()->pixelSize,
              platform::Vec2(160, 48));
    EXPECT_EQ(videoArea->GetComponent<platform::ui::Button>()->onClick.listenerCount(), 1);

    banners->ShowBanner(false);  // hiding stops the video
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(player->isPlaying());
}

// Every file in the folder, by name relative to it, with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
        }
    }
    return files;
}

TEST_F(BannerTest, FilesFromMisbehavingServersNeverReplaceCachedOnesNorLeaveTheFolder) {
    server.Route("/404/c.png", hostile::HtmlPage(404));
    server.Route("/html/d.png", hostile::HtmlPage(200));
    server.Route("/loop/e.png", hostile::RedirectTo("/loop/e.png"));
    server.Route("/ftp/f.png", hostile::RedirectTo("ftp://127.0.0.1/f.png"));
    server.Route("/slow/g.png", hostile::ByteASecond(server, 10));
    server.Route("/big/h.png", hostile::Bytes(100 * 1024, false));
    server.Route("/cut/i.png", hostile::ClosedMidBody());
    server.Serve("/good/ok.png", png);
    // The first seven addresses fail while being fetched. The next four have last parts that can't
    // serve as file names: a parent folder, a hidden file, encoded slashes that decode to
    // a/../b.png, and a query. Only the last is good, and the checks below rely on its being last.
    const std::vector<std::string> urls = {
        server.Url("/404/c.png"),       server.Url("/html/d.png"),
        server.Url("/loop/e.png"),      server.Url("/ftp/f.png"),
        server.Url("/slow/g.png"),      server.Url("/big/h.png"),
        server.Url("/cut/i.png"),       server.Url("/names/.."),
        server.Url("/names/.hidden"),   server.Url("/names/a%2f..%2fb.png"),
        server.Url("/names/x.png?y=1"), server.Url("/good/ok.png"),
    };
    std::vector<std::string> lines = {"1"};
    for (const std::string& url : urls) {
        lines.insert(lines.end(), {"3", url, "app.one"});
    }
    server.Serve("/list.txt", List(lines));
    // What an earlier period left: good files under the names the servers now misuse.
    const std::string cachedPicture = testing_support::PngBytes(40, 40);
    for (const std::string name :
         {"c.png", "d.png", "e.png", "f.png", "g.png", "h.png", "i.png", ".hidden"}) {
        WriteFile(Documents(name), cachedPicture);
    }
    // Taken before the start, so the comparison below can demand that every old file is unchanged.
    // No period is stored, which makes the service download.
    const auto before = FilesUnder(user->path() / "cache");

    Start();
    ASSERT_TRUE(StepUntil([&] { return banners->ready; }));
    // The only differences allowed are the one good file and the list itself.
    auto expected = before;
    expected["ok.png"] = png;
    expected["ingamebanner.txt"] = List(lines);
    EXPECT_EQ(FilesUnder(user->path() / "cache"), expected);
    // One level above the cache, where the comparison of the cache folder wouldn't notice a file.
    EXPECT_FALSE(fs::exists(user->path() / "b.png"));
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), urls.size());
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        // A missing name and an empty one both mean that the entry has no usable file, even where
        // an older file of that name is in the cache.
        EXPECT_TRUE(entries[i].fileName.value_or("").empty()) << entries[i].url;
    }
    EXPECT_EQ(entries.back().fileName, "ok.png");
    EXPECT_EQ(server.Requests("/names/.."), 0);

    // Only the complete file is ever shown; the game runs on.
    int shown = 0;
    // Eleven of the twelve entries have nothing to show, so many calls are needed for the good one
    // to come up.
    for (int show = 0; show < 100; ++show) {
        banners->ShowBanner(true);
        Frame();
        if (Shown()) {
            ++shown;
            EXPECT_EQ(ShownPictureSize(), platform::Vec2(96, 32));
        }
    }
    // Makes sure the size check in the loop ran at least once.
    EXPECT_GT(shown, 0);
}

TEST_F(BannerTest, AListFromAMisbehavingServerLeavesTheCacheAndThePeriodAsTheyWere) {
    const std::string cachedList = List({"1", "5", server.Url("/files/c.png"), "app.one"});
    struct Case {
        std::string path;
        testing_support::LoopbackServer::Handler handler;
    };
    const std::vector<Case> cases = {
        {"/404", hostile::HtmlPage(404)},
        {"/500", hostile::HtmlPage(500)},
        {"/loop", hostile::RedirectTo("/loop")},
        {"/ftp", hostile::RedirectTo("ftp://127.0.0.1/list.txt")},
        {"/slow", hostile::ByteASecond(server, 10)},
        {"/big", hostile::Bytes(5000, false)},
        {"/cut", hostile::ClosedMidBody()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        user = std::make_unique<testing_support::TempFolder>();
        // The list is cached but no period is stored, so the service treats it as out of date and
        // tries to download.
        WriteFile(Documents("ingamebanner.txt"), cachedList);
        server.Route(test.path, test.handler);
        listPath = test.path;
        platform::log::Capture capture;
        Start();
        // Every kind of failure ends in this message, so it serves as the signal that the attempt
        // is over.
        ASSERT_TRUE(StepUntil([&] { return capture.Contains("could not be downloaded"); }));
        EXPECT_EQ(ReadFile(Documents("ingamebanner.txt")), cachedList);
        // The period stays unset, so the next start tries the download again.
        EXPECT_EQ(StoredPeriod(), 0);
        // The old list stays on disk but isn't used in its place during this run.
        EXPECT_FALSE(banners->ready);
        for (int frame = 0; frame < 5; ++frame) {
            Frame();
        }
        // Nothing from the old list is fetched either; its picture would have been requested by
        // now.
        EXPECT_EQ(server.Requests("/files/c.png"), 0);
    }
}

}  // namespace
}  // namespace longshot
