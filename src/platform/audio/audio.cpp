#include "platform/audio/audio.h"

#include <cmath>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/log/log.h"

namespace platform::audio {

namespace {
// A stall's frame mixes at most this much, as the game's clocks cap a frame's time.
constexpr double kLongestBlockSeconds = 0.25;

}  // namespace

void Audio::ReportNullOutput(const std::string& why) {
    if (!nullOutputReported_) {
        nullOutputReported_ = true;
        log::Info("Sound mixes without output: {}", why);
    }
}

Audio::Audio(Runtime& runtime) : runtime_(runtime) {
    if (runtime.headless()) {
        ReportNullOutput("headless run");
    }
    // In the draw phase, which runs on real seconds at the end of the frame's work.
    systemId_ = runtime.AddSystem(FramePhase::Draw, [this](float seconds) { Step(seconds); });
}

void Audio::OpenDevice() {
    if (device_) {
        return;
    }
    std::string error;
    device_ = AudioDevice::Open(mixer_, error);

    if (device_) {
        lastMix_.clear();
        log::Info("Sound plays through the sound card");
    } else {
        ReportNullOutput("no sound device (" + error + ")");
    }
}

Audio::~Audio() {
    runtime_.RemoveSystem(systemId_);
}

void Audio::Step(float realSeconds) {
    mixer_.SetTimePitch(PitchForTimeScale(runtime_.time().timeScale));
    mixer_.SetTimeStopped(runtime_.time().stopped);
    if (device_) {
        return;
    }
    pendingFrames_ += std::min(static_cast<double>(realSeconds), kLongestBlockSeconds) * kSampleRate;
    const int frames = static_cast<int>(std::floor(pendingFrames_));
    pendingFrames_ -= frames;
    lastMix_.resize(2 * static_cast<size_t>(frames));
    mixer_.Mix(lastMix_.data(), frames);
}

}  // namespace platform::audio
