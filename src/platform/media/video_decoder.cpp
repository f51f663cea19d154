/*
 * Decodes the video stream of a local file into RGBA pictures, one per call. Open checks the file,
 * container, codec and size in turn and hands out a decoder only when all pass, so the other
 * methods use its contexts without null checks. NextFrame pulls frames from the codec and feeds it
 * packets when it asks for more; Rewind readies the same contexts for another pass. They share one
 * Streams, which also records whether the end of the file was reached.
 */
#include "platform/media/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

#include "platform/media/image_decoding.h"

namespace platform::media {
namespace {

// The demuxers a banner may be read with: FFmpeg's names of its mp4 and avi readers.
constexpr const char* kMp4Demuxer = "mov,mp4,m4a,3gp,3g2,mj2";
constexpr const char* kAviDemuxer = "avi";

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Owns every FFmpeg object of one open video. The pointers may still be null when Open returns
// early; the free functions used here accept that, so each error path just drops the struct.
struct VideoDecoder::Streams {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1;
    double timeBase = 0;
    bool drained = false;

    ~Streams() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file, std::string& error) {
    const std::string extension = file.extension().string();
    if (extension != ".mp4" && extension != ".avi") {
        error = "only .mp4 and .avi videos are played";
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return nullptr;
    }
    auto streams = std::make_unique<Streams>();
    if (streams->packet == nullptr || streams->frame == nullptr) {
        error = "out of memory";
        return nullptr;
    }
    const char* demuxer = extension == ".mp4" ? kMp4Demuxer : kAviDemuxer;
    // Naming the demuxer keeps FFmpeg from choosing one by the file's content, whatever its
    // extension says.
    const AVInputFormat* format = av_find_input_format(extension == ".mp4" ? "mp4" : "avi");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", demuxer, 0);
    if (extension == ".mp4") {
        av_dict_set(&options, "enable_drefs", "0", 0);  // never follow a reference to another file
    }
    // The explicit "file:" prefix keeps a colon in the file's name from being read as another
    // protocol.
    const std::string url = "file:" + std::filesystem::absolute(file, ec).string();
    const int opened = avformat_open_input(&streams->format, url.c_str(), format, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not
    // the file opened.
    av_dict_free(&options);
    if (opened < 0) {
        error = AvError(opened);
        return nullptr;
    }
    if (const int found = avformat_find_stream_info(streams->format, nullptr); found < 0) {
        error = AvError(found);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    streams->stream = av_find_best_stream(streams->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (streams->stream < 0 || codec == nullptr) {
        error = "no video stream that can be decoded";
        return nullptr;
    }
    const AVStream* stream = streams->format->streams[streams->stream];
    streams->codec = avcodec_alloc_context3(codec);
    if (streams->codec == nullptr || avcodec_parameters_to_context(streams->codec, stream->codecpar) < 0) {
        error = "the video's decoder could not be set up";
        return nullptr;
    }
    streams->codec->thread_count = 1;  // the game has one thread; a banner is small
    if (const int ready = avcodec_open2(streams->codec, codec, nullptr); ready < 0) {
        error = AvError(ready);
        return nullptr;
    }
    // The same limit per side as for still images, checked before a caller allocates a picture of
    // this size.
    if (streams->codec->width <= 0 || streams->codec->height <= 0 || streams->codec->width > kMaxImageSide ||
        streams->codec->height > kMaxImageSide) {
        error = "the video's size is out of range";
        return nullptr;
    }
    // Seconds per timestamp tick: with a time base of 1/12800, timestamp 512 is 0.04 s.
    streams->timeBase = av_q2d(stream->time_base);
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(streams)));
}

VideoDecoder::VideoDecoder(std::unique_ptr<Streams> streams) : streams_(std::move(streams)) {}
VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::width() const {
    return streams_->codec->width;
}

int VideoDecoder::height() const {
    return streams_->codec->height;
}

// One packet need not give one frame, so the loop asks the codec for a frame first and reads
// another packet only when it has none ready.
bool VideoDecoder::NextFrame(render::Image2D& into, double& seconds) {
    Streams& s = *streams_;
    while (true) {
        const int received = avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) {
            break;
        }
        // EAGAIN means that the codec wants more input. Any other code is the end or an error, and
        // once drained there is no more input to give.
        if (received != AVERROR(EAGAIN) || s.drained) {
            return false;
        }
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0) {
            s.drained = true;
            avcodec_send_packet(s.codec, nullptr);  // flush what the decoder still holds
            continue;
        }
        // Packets of other streams, such as sound, are read and dropped.
        const bool ours = s.packet->stream_index == s.stream;
        const int sent = ours ? avcodec_send_packet(s.codec, s.packet) : 0;
        // The packet is reused for each read, so its data must be released whether or not it was
        // sent.
        av_packet_unref(s.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            return false;
        }
    }
    const int width = s.frame->width;
    const int height = s.frame->height;
    // A stream can change its frame size midway, so the limits that Open checked are checked again
    // for each frame.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    // The cached scaler is kept while size and pixel format stay the same and replaced when they
    // change.
    s.scaler = sws_getCachedContext(s.scaler, width, height, static_cast<AVPixelFormat>(s.frame->format),
                                    width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) {
        return false;
    }
    into.width = width;
    into.height = height;
    // Four bytes a pixel without row padding: 640 x 360 takes rows of 2560 bytes, 921600 in all.
    into.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* planes[4] = {into.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, height, planes, strides);
    const int64_t pts = s.frame->best_effort_timestamp;
    seconds = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * s.timeBase;
    av_frame_unref(s.frame);
    return true;
}

bool VideoDecoder::Rewind() {
    Streams& s = *streams_;
    // The backward flag allows a seek to a key frame at or before timestamp 0.
    if (av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
        return false;
    }
    // A drained codec takes no more packets until it is flushed. Clearing the flag as well lets
    // NextFrame read packets again.
    avcodec_flush_buffers(s.codec);
    s.drained = false;
    return true;
}

}  // namespace platform::media
