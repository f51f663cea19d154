/*
 * Mixes the playing voices into interleaved stereo blocks. The control methods change voices,
 * volumes and flags, and Mix applies them while it moves gains, positions and the time pitch
 * along. Mix may run on the audio device's thread, so both sides take mutex_; Find and RampTo take
 * no lock and rely on the caller to hold it. Stop only begins a fade, and Mix removes the voice
 * once that has reached silence.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
constexpr float kSlowMotionScale = 0.05f;
constexpr float kSlowMotionPitch = 0.5f;
constexpr float kPitchGlideSeconds = 0.1f;
}  // namespace

float PitchForTimeScale(float timeScale) {
    // Solved so that scale 0.05 gives pitch 0.5 and scale 1 gives 1; it is about 0.23, so a scale
    // of 0.2 gives about 0.69.
    static const float exponent = std::log(kSlowMotionPitch) / std::log(kSlowMotionScale);
    return std::pow(std::clamp(timeScale, kSlowMotionScale, 1.0f), exponent);
}

Mixer::Mixer() {
    voices_.reserve(kMaxVoices);
}

void Mixer::RampTo(Voice& voice, float gain, float seconds) {
    voice.targetGain = gain;
    const float frames = seconds * kSampleRate;
    // Under one frame the gain jumps; otherwise 0.01 seconds from 0 to 1 is 480 steps of 1/480.
    if (frames < 1) {
        voice.gain = gain;
        voice.gainStep = 0;
    } else {
        voice.gainStep = (gain - voice.gain) / frames;
    }
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it != voices_.end() ? &*it : nullptr;
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const PlayOptions& options) {
    if (!clip || clip->samples.empty()) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        // Voices are appended and removals keep their order, so the first without loop is the
        // oldest. If all of them loop, the new sound is refused.
        auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.options.loop; });
        if (oldest == voices_.end()) {
            return 0;
        }
        voices_.erase(oldest);
    }
    Voice& voice = voices_.emplace_back(Voice{.id = nextId_++, .clip = std::move(clip), .options = options});
    RampTo(voice, options.gain, options.fadeInSeconds);
    return voice.id;
}

void Mixer::Stop(VoiceId id, float fadeSeconds) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(id)) {
        // IsPlaying is false from here on, though the voice may still sound and counts in
        // voiceCount until Mix removes it.
        voice->stopping = true;
        RampTo(*voice, 0, fadeSeconds);
    }
}

void Mixer::FadeTo(VoiceId id, float gain, float seconds) {
    std::lock_guard lock(mutex_);
    // A stopping voice is left alone: a new target would replace its fade to 0 and could keep it
    // from being removed.
    if (Voice* voice = Find(id); voice != nullptr && !voice->stopping) {
        RampTo(*voice, gain, seconds);
    }
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [id](const Voice& v) { return v.id == id && !v.stopping; });
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void Mixer::SetVolume(Bus bus, float volume) {
    std::lock_guard lock(mutex_);
    volumes_[static_cast<size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::volume(Bus bus) const {
    std::lock_guard lock(mutex_);
    return volumes_[static_cast<size_t>(bus)];
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::SetTimePitch(float pitch) {
    std::lock_guard lock(mutex_);
    targetTimePitch_ = std::max(pitch, 0.01f);
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

void Mixer::SetTimeStopped(bool stopped) {
    std::lock_guard lock(mutex_);
    timeStopped_ = stopped;
}

void Mixer::Mix(float* out, int frames) {
    // Comes before the pause check, so a paused mixer gives silence rather than what was in the
    // buffer.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) {
        return;
    }
    // The time pitch glides across the block from where the last block left it.
    const float pitchFrom = timePitch_;
    // A block of 512 frames closes 512/4800, about 11 percent, of the gap to the target; 4800
    // frames or more close all of it.
    const float glide = std::min(1.0f, static_cast<float>(frames) / (kPitchGlideSeconds * kSampleRate));
    timePitch_ += (targetTimePitch_ - timePitch_) * glide;
    const float pitchStep = (timePitch_ - pitchFrom) / static_cast<float>(std::max(frames, 1));

    for (Voice& voice : voices_) {
        // Skipped whole: position and fade both stand until time runs again.
        if (timeStopped_ && voice.options.slowsWithTime) {
            continue;
        }
        const std::vector<float>& samples = voice.clip->samples;
        const double length = static_cast<double>(samples.size());
        const float busGain = volumes_[static_cast<size_t>(voice.options.bus)] * master_;
        // Pan lowers only the far side: 0.5 gives left 0.5 and right 1, before the bus gain.
        const float left = busGain * std::min(1.0f, 1.0f - voice.options.pan);
        const float right = busGain * std::min(1.0f, 1.0f + voice.options.pan);
        for (int frame = 0; frame < frames; ++frame) {
            if (voice.position >= length) {
                if (!voice.options.loop) {
                    voice.stopping = true;
                    voice.gain = 0;
                    voice.targetGain = 0;
                    break;
                }
                // Keeps the overshoot, so loops stay in time: 1000.5 in 1000 samples becomes 0.5.
                voice.position = std::fmod(voice.position, length);
            }
            const size_t at = static_cast<size_t>(voice.position);
            const float fraction = static_cast<float>(voice.position - static_cast<double>(at));
            // Past the last sample a loop blends into its first one; other voices hold the last.
            const size_t next = at + 1 < samples.size() ? at + 1 : (voice.options.loop ? 0 : at);
            const float sample = samples[at] + (samples[next] - samples[at]) * fraction;
            out[2 * frame] += sample * voice.gain * left;
            out[2 * frame + 1] += sample * voice.gain * right;

            if (voice.gainStep != 0) {
                voice.gain += voice.gainStep;
                // Works for ramps up and down; the gain is then set exactly, since summed steps
                // carry rounding errors.
                if ((voice.gainStep > 0) == (voice.gain >= voice.targetGain)) {
                    voice.gain = voice.targetGain;
                    voice.gainStep = 0;
                }
            }
            const float timePitch = voice.options.slowsWithTime ? pitchFrom + pitchStep * frame : 1.0f;
            // Position counts clip samples: at pitch 1 and time pitch 0.5 each frame moves half a
            // sample, an octave down.
            voice.position += voice.options.pitch * timePitch;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.stopping && v.gain <= 0 && v.gainStep == 0; });
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

}  // namespace platform::audio
