#pragma once

#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/frame/run_local.h"

namespace platform::audio {

class AudioDevice;

// The run's sound: one mixer and where it plays. A window run plays through the sound card, whose
// thread mixes; a headless run, or a machine without a sound card, has a null output instead (said
// once in the log), which mixes each frame's share of samples on the main loop and keeps the last
// frame's mix to be read back. Each frame the time pitch follows the game's time scale.
class Audio : public RunLocal<Audio> {
  public:
    explicit Audio(Runtime& runtime);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    Mixer& mixer() { return mixer_; }
    bool hasDevice() const { return device_ != nullptr; }
    // The null output's mix of the last frame, interleaved stereo; empty with a device.
    const std::vector<float>& lastMix() const { return lastMix_; }

  private:
    void Step(float realSeconds);

    Runtime& runtime_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<float> lastMix_;
    double pendingFrames_ = 0;  // the part of a sample frame that the last frame left over
    int systemId_ = 0;
};

}  // namespace platform::audio
