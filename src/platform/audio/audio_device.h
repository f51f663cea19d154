#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio {

class Mixer;

// The sound card: an SDL audio device whose thread pulls blocks from the mixer. Closed, and its
// thread stopped, when this ends.
class AudioDevice {
  public:
    // Opens the default output for 48 kHz stereo (SDL converts where the card differs); none with
    // `error` set when there is no device to open.
    static std::unique_ptr<AudioDevice> Open(Mixer& mixer, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

  private:
    explicit AudioDevice(uint32_t device) : device_(device) {}
    uint32_t device_;  // SDL's device id
};

}  // namespace platform::audio
