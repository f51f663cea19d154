/*
 * Plays a video from the documents folder onto an interface image, paced by game time. Prepare
 * opens the file and shows its first frame, Play starts the clock, and OnFrame then decodes until
 * the frame's time has caught up with it. One picture is reused for each decoded frame, and times
 * count from the first frame's timestamp.
 */
#include "platform/media/video_player.h"

#include "platform/frame/runtime.h"
#include "platform/log/log.h"
#include "platform/media/local_file.h"
#include "platform/media/video_decoder.h"
#include "platform/storage/app_folders.h"
#include "platform/ui/sprite.h"

namespace platform::media {
namespace {
// A frame late by more than this many frames is skipped rather than caught up on.
constexpr int kMaxFramesDecodedPerUpdate = 4;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Prepare() {
    // Stopping first means that a failed Prepare leaves the player unprepared, not still playing
    // the previous video.
    Stop();
    const std::optional<std::filesystem::path> file = LocalFileInside(url, storage::DocumentsFolder());
    if (!file) {
        log::Error("The video player plays only files of the documents folder, not '{}'", url);
        return;
    }
    std::string error;
    decoder_ = VideoDecoder::Open(*file, error);
    if (!decoder_) {
        log::Error("The video '{}' cannot be played: {}", file->string(), error);
        return;
    }
    picture_ = ui::NewImage(decoder_->width(), decoder_->height());
    double seconds = 0;
    if (!decoder_->NextFrame(*picture_, seconds)) {
        log::Error("The video '{}' has no frame that decodes", file->string());
        decoder_.reset();
        return;
    }
    firstFrameSeconds_ = seconds;
    frameSeconds_ = 0;
    clock_ = 0;
    prepared_ = true;
    framesShown_ = 0;
    ShowFrame();
}

void VideoPlayer::Play() {
    // Without a successful Prepare this leaves the player stopped, so OnFrame never runs without a
    // decoder.
    playing_ = prepared_;
}

void VideoPlayer::Stop() {
    playing_ = false;
    prepared_ = false;
    decoder_.reset();
}

void VideoPlayer::OnFrame() {
    if (!playing_) {
        return;
    }
    clock_ += GameTime().deltaTime;
    bool changed = false;
    // With frames 0.04 s apart and the clock at 0.05, the frames at 0.04 and 0.08 are decoded and
    // only the last is shown.
    for (int decoded = 0; frameSeconds_ < clock_ && decoded < kMaxFramesDecodedPerUpdate; ++decoded) {
        if (!Advance()) {
            return;
        }
        changed = true;
    }
    if (changed) {
        ShowFrame();
    }
}

bool VideoPlayer::Advance() {
    double seconds = 0;
    if (decoder_->NextFrame(*picture_, seconds)) {
        frameSeconds_ = seconds - firstFrameSeconds_;
        return true;
    }
    if (isLooping && decoder_->Rewind() && decoder_->NextFrame(*picture_, seconds)) {
        // The clock restarts with the video; otherwise the first frame would seem a whole video
        // late and OnFrame would race to catch up.
        clock_ = 0;
        frameSeconds_ = seconds - firstFrameSeconds_;
        return true;
    }
    playing_ = false;
    return false;
}

void VideoPlayer::ShowFrame() {
    ui::MarkChanged(*picture_);
    ++framesShown_;
    if (ui::Image* image = targetImage.get()) {
        const Vec4 whole(0, 0, static_cast<float>(picture_->width), static_cast<float>(picture_->height));
        image->SetSprite(ui::CreateSprite(picture_, whole));
    }
}

}  // namespace platform::media
