/*
 * Lets SDL's audio thread pull sound from a Mixer. Open starts the device, which calls PullBlock
 * for each block until the destructor closes it, so the mixer must outlive the AudioDevice.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include "platform/audio/mixer.h"

namespace platform::audio {

namespace {
constexpr Uint16 kBlockFrames = 512;  // about 11 ms a block

void PullBlock(void* mixer, Uint8* stream, int bytes) {
    // A frame is two floats, 8 bytes, so 4096 bytes are 512 frames.
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                    bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBlockFrames;
    wanted.callback = PullBlock;
    wanted.userdata = &mixer;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; the callbacks start here.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<AudioDevice>(new AudioDevice(device));
}

AudioDevice::~AudioDevice() {
    // Closing comes first: once it returns, PullBlock no longer runs.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::audio
