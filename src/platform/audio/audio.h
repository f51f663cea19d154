#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/frame/run_local.h"

namespace platform::audio {

class AudioDevice;

// The run's sound: one mixer and where it plays. Until OpenDevice finds a sound card (whose thread
// then mixes) the output is a null one, which mixes each frame's share of samples on the main loop
// and keeps the last frame's mix to be read back; a headless run, or a window run without a sound
// card, says so in the log, once. Each frame the time pitch follows the game's time scale, and sounds that
// slow with time stand while game time does.
class Audio : public RunLocal<Audio> {
  public:
    explicit Audio(Runtime& runtime);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Plays through the default sound card from now on; without one the null output stays.
    void OpenDevice();

    Mixer& mixer() { return mixer_; }
    bool hasDevice() const { return device_ != nullptr; }
    // The null output's mix of the last frame, interleaved stereo; empty with a device.
    const std::vector<float>& lastMix() const { return lastMix_; }

  private:
    void Step(float realSeconds);
    void ReportNullOutput(const std::string& why);

    Runtime& runtime_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<float> lastMix_;
    double pendingFrames_ = 0;  // the part of a sample frame that the last frame left over
    int systemId_ = 0;
    bool nullOutputReported_ = false;
};

}  // namespace platform::audio
