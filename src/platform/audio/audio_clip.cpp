/*
 * Turns WAV files into the one form the mixer plays, mono floats at kSampleRate. DecodeWav goes
 * from the file's sample format to floats, averages the channels, and then changes the rate by
 * linear interpolation. LoadClip keeps the results in a process-wide map, failures included.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include "platform/frame/process_wide.h"
#include "platform/log/log.h"
#include "platform/scene/template.h"

namespace platform::audio {

namespace {

struct ClipsByFile : ProcessWide<ClipsByFile> {
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> byFile;
};

}  // namespace

std::shared_ptr<const AudioClip> DecodeWav(const std::filesystem::path& file, std::string& error) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &format, &buffer, &length) == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL turns the samples into floats at their own rate and channel count; the mix-down and the
    // change of rate are ours (linear, exact in length).
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_F32SYS,
                          format.channels, format.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs len_mult times the file's bytes: 16-bit samples
    // double in size as floats.
    std::vector<Uint8> bytes(static_cast<size_t>(length) *
                             static_cast<size_t>(std::max(convert.len_mult, 1)));
    std::copy(buffer, buffer + length, bytes.begin());
    SDL_FreeWAV(buffer);
    convert.buf = bytes.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const size_t channels = format.channels;
    // len_cvt is the size after conversion: 4000 bytes of 16-bit stereo become 8000, which is 1000
    // frames of two floats.
    const size_t frames =
        static_cast<size_t>(convert.needed ? convert.len_cvt : convert.len) / (sizeof(float) * channels);
    // Also keeps frames - 1 below from wrapping round.
    if (frames == 0) {
        error = "no samples";
        return nullptr;
    }
    const auto* interleaved = reinterpret_cast<const float*>(bytes.data());
    std::vector<float> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (size_t c = 0; c < channels; ++c) {
            sum += interleaved[i * channels + c];
        }
        // The average, unlike the sum, stays within the range of the channels.
        mono[i] = sum / static_cast<float>(channels);
    }
    auto clip = std::make_shared<AudioClip>();
    if (format.freq == kSampleRate) {
        clip->samples = std::move(mono);
        return clip;
    }
    // Source frames per output sample. At 24000 Hz it is 0.5, so 1000 frames give 2000 samples,
    // and sample 3 lies halfway between frames 1 and 2.
    const double step = static_cast<double>(format.freq) / kSampleRate;
    clip->samples.resize(static_cast<size_t>(static_cast<double>(frames) / step));
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t left = static_cast<size_t>(at);
        // The last samples may lie past the last frame and then hold its value.
        const size_t right = std::min(left + 1, frames - 1);
        const float fraction = static_cast<float>(at - static_cast<double>(left));
        clip->samples[i] = mono[left] + (mono[right] - mono[left]) * fraction;
    }
    return clip;
}

std::shared_ptr<const AudioClip> LoadClip(const std::string& resourcePath) {
    const std::filesystem::path file = resources::Root() / (resourcePath + ".wav");
    auto& cache = ClipsByFile::Get().byFile;
    if (auto it = cache.find(file.string()); it != cache.end()) {
        return it->second;
    }
    std::string error;
    std::shared_ptr<const AudioClip> clip = DecodeWav(file, error);
    if (!clip) {
        log::Error("Sound refused: {}: {}", file.string(), error);
    }
    // A failed clip is stored as null, so the file is neither read nor logged again.
    cache[file.string()] = clip;
    return clip;
}

}  // namespace platform::audio
