/*
 * Runs a VideoPlayer and an image on one scene object, stepping time by hand through
 * Runtime::Frame. A clip goes through url, Prepare, Play and Stop in that order, and the sprite
 * and frame counter show what reached the image. Sources that must be refused go through the same
 * calls and have to stay unprepared. A separate test covers opening addresses in a headless run.
 */
#include "platform/media/video_player.h"

#include <gtest/gtest.h>

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/media/media_fixtures.h"
#include "platform/media/open_url.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/temp_folder.h"
#include "platform/storage/user_dirs.h"

namespace platform::media {
namespace {

class VideoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the scene objects are made, so that Documents() leads into the temporary
        // folder and not the real user's.
        SetCurrentUserDirs(UserDirs::Under(user.path()));
        SceneObject* object = runtime.scene().CreateObject("Video");
        image = object->AddComponent<ui::Image>();
        player = object->AddComponent<VideoPlayer>();
        player->targetImage = Ref<ui::Image>(image);
    }
    std::filesystem::path Documents(const std::string& name) const {
        return storage::DocumentsFolder() / name;
    }

    // Declared before the runtime and so destroyed after it: the folder outlives the player that
    // reads from it.
    testing_support::TempFolder user;
    Runtime runtime;
    ui::Image* image = nullptr;
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, APreparedVideoPlaysItsFramesOntoTheImageAndLoops) {
    if (!testing_support::HasFfmpegCommand()) {
        GTEST_SKIP() << "the ffmpeg command is not installed (Debian package ffmpeg); no video fixture";
    }
    for (const std::string name : {"clip.mp4", "clip.avi"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(testing_support::MakeVideo(Documents(name)));
        player->url = Documents(name).string();
        player->Prepare();
        ASSERT_TRUE(player->isPrepared());
        ASSERT_NE(image->currentSprite(), nullptr);
        EXPECT_EQ(image->currentSprite()->pixelSize, Vec2(160, 48));
        // Prepare has already put the first frame on the image; a different version later shows
        // that the picture was updated.
        const uint64_t firstVersion = image->currentSprite()->texture->version;
        EXPECT_FALSE(player->isPlaying());
        runtime.Frame(0.1f);
        // The count must be 1 for the second clip too, so it starts over with each clip.
        EXPECT_EQ(player->framesShown(), 1u);  // prepared, not playing

        player->Play();
        for (int frame = 0; frame < 75; ++frame) {  // 1.5 s of a 1 s clip, at 50 frames a second
            runtime.Frame(0.02f);
        }
        EXPECT_TRUE(player->isPlaying());
        // 1.5 s at 25 frames a second is 37.5 frames. The clip holds only 25, so reaching 37 takes
        // a loop back to its start.
        EXPECT_GE(player->framesShown(), 37u);  // 25 frames a second, looped
        EXPECT_NE(image->currentSprite()->texture->version, firstVersion);
        player->Stop();
        EXPECT_FALSE(player->isPrepared());
    }
}

TEST_F(VideoPlayerTest, SourcesOutsideTheDocumentsFolderOrOfOtherKindsNeverPrepare) {
    testing_support::WriteFile(Documents("page.mp4"), "<html><body>Not here</body></html>");
    testing_support::WriteFile(Documents("clip.mkv"), "x");
    testing_support::WriteFile(user / "outside.mp4", "x");
    testing_support::WriteFile(Documents("list.m3u8"), "#EXTM3U\nhttp://127.0.0.1:1/a.ts\n");
    // Files that name other files or addresses inside them, under names of allowed containers.
    testing_support::WriteFile(Documents("playlist.mp4"), "#EXTM3U\n#EXTINF:1,\nhttp://127.0.0.1:1/a.ts\n");
    testing_support::WriteFile(Documents("concat.avi"), "ffconcat version 1.0\nfile '/etc/hostname'\n");
    for (const std::string& url : {
             Documents("page.mp4").string(),
             Documents("clip.mkv").string(),
             Documents("list.m3u8").string(),
             Documents("playlist.mp4").string(),
             Documents("concat.avi").string(),
             Documents("missing.mp4").string(),
             (user / "outside.mp4").string(),
             (Documents("..") / "outside.mp4").string(),
             std::string("http://127.0.0.1:1/clip.mp4"),
             "file:" + Documents("page.mp4").string(),
         }) {
        // A new capture for each address lets the line count below cover this one Prepare call: a
        // refusal logs exactly one line. Play comes after the count, so its logging does not
        // matter here.
        log::Capture capture;
        player->url = url;
        player->Prepare();
        EXPECT_FALSE(player->isPrepared()) << url;
        EXPECT_EQ(capture.lines().size(), 1u) << url;
        // Play on an unprepared player must not start it, even once a frame has run.
        player->Play();
        runtime.Frame(0.02f);
        EXPECT_FALSE(player->isPlaying()) << url;
    }
}

TEST(OpenUrl, AHeadlessRunLogsAndRecordsTheUrlInsteadOfOpeningIt) {
    Runtime runtime;
    // Has to come before OpenUrl, which records the address instead of opening it only in a
    // headless run.
    runtime.SetHeadless(true);
    log::Capture capture;
    OpenUrl("https://store.example.com/store/apps/details?id=app.one");
    EXPECT_EQ(OpenedUrls(),
              std::vector<std::string>{"https://store.example.com/store/apps/details?id=app.one"});
    EXPECT_TRUE(capture.Contains("details?id=app.one"));
}

}  // namespace
}  // namespace platform::media
