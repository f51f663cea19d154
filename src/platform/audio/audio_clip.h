#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// The rate every clip is held at and the mixer runs at.
constexpr int kSampleRate = 48000;

// A decoded sound: mono samples in [-1, 1] at kSampleRate.
struct AudioClip {
    std::vector<float> samples;
    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// Decodes a WAV file of any format SDL reads (PCM or float, any rate and channel count), mixed
// down to mono and resampled to kSampleRate; none with `error` set when the file is missing or
// damaged.
std::shared_ptr<const AudioClip> DecodeWav(const std::filesystem::path& file, std::string& error);

// The clip of a resource path ("Sounds/Shot" is Sounds/Shot.wav under the resources), decoded once
// in the process and kept by full file path. A clip that cannot be read is logged once, naming the
// file, and is none from then on.
std::shared_ptr<const AudioClip> LoadClip(const std::string& resourcePath);

}  // namespace platform::audio
