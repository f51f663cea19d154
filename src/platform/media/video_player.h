#pragma once

#include <memory>
#include <string>

#include "platform/render/draw2d.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"

namespace platform::media {

class VideoDecoder;

// Plays a video file onto an interface image, looping, on game time. The source URL must be the
// path of a local .mp4 or .avi file inside the documents folder; anything else (another protocol,
// another folder, another container) is refused with a log line and never prepares.
//
//   player->url = path;  player->Prepare();  ... once player->isPrepared(): player->Play();
class VideoPlayer : public Component {
  public:
    std::string url;
    Ref<ui::Image> targetImage;  // shows the frames
    bool isLooping = true;

    // Opens the source and decodes its first frame; isPrepared() says whether that worked.
    void Prepare();
    bool isPrepared() const { return prepared_; }
    void Play();
    // Stops and lets the file go; Prepare() again to play it once more.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Frames put on the image since Prepare().
    uint64_t framesShown() const { return framesShown_; }

    static void Fields(FieldTable<VideoPlayer>& t) {
        t.Add("url", &VideoPlayer::url)
            .Add("targetImage", &VideoPlayer::targetImage)
            .Add("isLooping", &VideoPlayer::isLooping);
    }

    VideoPlayer();
    ~VideoPlayer() override;

  protected:
    void OnFrame() override;
    void OnDestroyed() override { Stop(); }

  private:
    // Decodes the next frame into the picture; at the end loops or stops.
    bool Advance();
    void ShowFrame();

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<render::Image2D> picture_;
    double firstFrameSeconds_ = 0;
    double frameSeconds_ = 0;  // the decoded frame's time from the first frame
    double clock_ = 0;         // playback time
    bool prepared_ = false;
    bool playing_ = false;
    uint64_t framesShown_ = 0;
};

}  // namespace platform::media
