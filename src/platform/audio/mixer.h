#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform::audio {

// The groups of sounds whose loudness the player sets apart; the master volume scales them all.
enum class Bus { Effects, Ambience, Interface };
constexpr int kBusCount = 3;

struct PlayOptions {
    Bus bus = Bus::Effects;
    float gain = 1;
    float pan = 0;    // -1 left only, 0 both sides at full, 1 right only
    float pitch = 1;  // playback rate: 2 is an octave up and half as long
    bool loop = false;
    bool slowsWithTime = true;  // follows the time pitch, so slow motion lowers it
    float fadeInSeconds = 0;
};

// A playing sound; 0 is none.
using VoiceId = uint64_t;

// The pitch of sounds that slow with time: 1 at time scale 1, an octave down at 0.05 (the bullet
// camera's slow motion), a power law between, so a slight slowing is a slight drop.
float PitchForTimeScale(float timeScale);

// Sums the playing voices into interleaved stereo. Commands come from the main loop and Mix from
// the audio thread; a lock guards the voices, held only while a command or one block runs.
class Mixer {
  public:
    // Most voices at once; a sound started beyond that replaces the oldest sound that does not loop.
    static constexpr size_t kMaxVoices = 32;

    Mixer();

    // Starts a sound; none for no clip, or when every voice is a loop.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const PlayOptions& options);
    // Ends a sound, fading it out over `fadeSeconds`; a sound already ended is left alone.
    void Stop(VoiceId id, float fadeSeconds = 0);
    // Moves a sound's gain to `gain` over `seconds`.
    void FadeTo(VoiceId id, float gain, float seconds);
    bool IsPlaying(VoiceId id) const;
    int voiceCount() const;

    void SetVolume(Bus bus, float volume);
    float volume(Bus bus) const;
    void SetMasterVolume(float volume);
    float masterVolume() const;
    // The pitch of sounds that slow with time; reached by a glide of about 0.1 s, without a click.
    void SetTimePitch(float pitch);

    // While paused the mix is silent and every sound waits where it is.
    void SetPaused(bool paused);
    // While game time stands still, the sounds that slow with time are silent and wait where they
    // are; the others (the interface's) play on.
    void SetTimeStopped(bool stopped);

    // Writes the next `frames` stereo frames (left, right) into `out`, clipped to [-1, 1].
    void Mix(float* out, int frames);

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        PlayOptions options;
        double position = 0;  // in the clip's samples
        float gain = 0;
        float targetGain = 0;
        float gainStep = 0;  // per output frame, toward targetGain
        bool stopping = false;
    };
    static void RampTo(Voice& voice, float gain, float seconds);
    Voice* Find(VoiceId id);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::array<float, kBusCount> volumes_{1, 1, 1};
    float master_ = 1;
    float timePitch_ = 1;
    float targetTimePitch_ = 1;
    bool paused_ = false;
    bool timeStopped_ = false;
    VoiceId nextId_ = 1;
};

}  // namespace platform::audio
