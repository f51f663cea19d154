#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/draw2d.h"

// Frames of a local video file, decoded one after another into an RGBA picture (FFmpeg). Only mp4
// and avi files are opened, and only through the file protocol: a file that names another file,
// a stream or a network address inside it gets nothing of it.
namespace platform::media {

class VideoDecoder {
  public:
    // Opens `file` (ending in .mp4 or .avi) and its first video stream; none with `error` set.
    static std::unique_ptr<VideoDecoder> Open(const std::filesystem::path& file, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Decodes the next frame into `into` (resized to the video) and gives its time in seconds from
    // the start; false at the end of the stream or on a damaged packet that ends it.
    bool NextFrame(render::Image2D& into, double& seconds);
    // Back to the first frame.
    bool Rewind();

    int width() const;
    int height() const;

    struct Streams;  // the FFmpeg contexts; only the source file knows them

  private:
    explicit VideoDecoder(std::unique_ptr<Streams> streams);
    std::unique_ptr<Streams> streams_;
};

}  // namespace platform::media
