/*
 * Drives a Mixer by hand: time passes for it only as MixFrames asks for frames, so the tests can
 * say to the sample when a sound ends, fades or resumes. Steady clips make levels add up to simple
 * sums that are read straight from the output. That output is interleaved, so frame i has its left
 * sample at 2 * i and its right one at 2 * i + 1. Play returns a handle, which IsPlaying, Stop and
 * FadeTo take to find the voice again.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/audio/clip_fixtures.h"

namespace {

using platform::audio::Bus;
using platform::audio::Mixer;
using platform::audio::PlayOptions;
using testing_support::SteadyClip;

std::vector<float> MixFrames(Mixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    mixer.Mix(out.data(), frames);
    return out;
}

// The expected level is master * (0.1 * effects + 0.2 * ambience + 0.4 * interface), from the
// clips played below. The last case gives 0.025 + 0.1 + 0.3 = 0.425.
struct VolumeCase {
    float master, effects, ambience, interface, expected;
};

TEST(Mixer, MixFollowsTheMasterAndBusVolumes) {
    // One steady sound on each bus, each at its own level, so the sum shows every volume's share.
    const VolumeCase cases[] = {
        {1, 1, 1, 1, 0.7f},
        {0.5f, 1, 1, 1, 0.35f},
        {1, 0, 1, 1, 0.6f},
        {1, 1, 0.5f, 1, 0.6f},
        {1, 1, 1, 0, 0.3f},
        {0, 1, 1, 1, 0},
        {1, 0.25f, 0.5f, 0.75f, 0.425f},
    };
    for (const VolumeCase& c : cases) {
        Mixer mixer;
        mixer.SetMasterVolume(c.master);
        mixer.SetVolume(Bus::Effects, c.effects);
        mixer.SetVolume(Bus::Ambience, c.ambience);
        mixer.SetVolume(Bus::Interface, c.interface);
        mixer.Play(SteadyClip(0.1f, 1000), {.bus = Bus::Effects});
        mixer.Play(SteadyClip(0.2f, 1000), {.bus = Bus::Ambience});
        mixer.Play(SteadyClip(0.4f, 1000), {.bus = Bus::Interface});
        // 256 frames stay well inside the 1000-sample clips, so no sound ends while the levels are
        // compared, and the volumes must hold from the very first sample.
        const std::vector<float> out = MixFrames(mixer, 256);
        for (float sample : out) {
            ASSERT_NEAR(sample, c.expected, 1e-5f)
                << "master " << c.master << " effects " << c.effects << " ambience " << c.ambience
                << " interface " << c.interface;
        }
    }
}

// Values out of range are moved to the nearest limit, not refused: 3 becomes 1 and -1 becomes 0.
TEST(Mixer, VolumesAreHeldBetweenSilenceAndFull) {
    Mixer mixer;
    mixer.SetMasterVolume(3);
    mixer.SetVolume(Bus::Effects, -1);
    EXPECT_EQ(mixer.masterVolume(), 1);
    EXPECT_EQ(mixer.volume(Bus::Effects), 0);
}

TEST(Mixer, SlowMotionLowersThePitchOfSoundsThatSlowWithTime) {
    EXPECT_FLOAT_EQ(platform::audio::PitchForTimeScale(1), 1);
    EXPECT_NEAR(platform::audio::PitchForTimeScale(0.05f), 0.5f, 1e-5f);
    EXPECT_GT(platform::audio::PitchForTimeScale(0.5f), platform::audio::PitchForTimeScale(0.05f));
    EXPECT_LT(platform::audio::PitchForTimeScale(0.5f), 1);

    Mixer mixer;
    mixer.SetTimePitch(0.5f);
    // The pitch does not jump but glides. The sounds start only after these 4800 frames, so the
    // sample counts below rest on a constant half speed.
    MixFrames(mixer, 4800);  // the glide to the new pitch
    const auto slowed = mixer.Play(SteadyClip(0.5f, 1000), {.bus = Bus::Effects});
    const auto unslowed = mixer.Play(SteadyClip(0.5f, 1000), {.bus = Bus::Interface, .slowsWithTime = false});
    // After 1200 frames the slowed sound has used 600 of its 1000 samples, the other one all of
    // them. The 900 frames mixed later bring the slowed one to 1050, past its end.
    MixFrames(mixer, 1200);
    EXPECT_TRUE(mixer.IsPlaying(slowed));
    EXPECT_FALSE(mixer.IsPlaying(unslowed));
    MixFrames(mixer, 900);
    EXPECT_FALSE(mixer.IsPlaying(slowed)) << "half speed plays 1000 samples in 2000 frames";
}

TEST(Mixer, AOneShotEndsWithItsClipAndALoopRunsUntilStoppedWithAFade) {
    Mixer mixer;
    mixer.Play(SteadyClip(0.5f, 100), {.pan = -1});
    const auto loop = mixer.Play(SteadyClip(0.25f, 100), {.loop = true});
    std::vector<float> out = MixFrames(mixer, 1000);
    // Both sounds reach the left side, 0.5 + 0.25; a sound without a pan has its full level on
    // both sides.
    EXPECT_NEAR(out[0], 0.75f, 1e-5f) << "left";
    EXPECT_NEAR(out[1], 0.25f, 1e-5f) << "a sound panned left is not heard on the right";
    EXPECT_NEAR(out[2 * 500], 0.25f, 1e-5f) << "the one-shot has ended, the loop goes on";
    EXPECT_NEAR(out[2 * 999 + 1], 0.25f, 1e-5f);
    // A voice that has ended gives up its place without a call to Stop.
    EXPECT_EQ(mixer.voiceCount(), 1);

    mixer.Stop(loop, 0.01f);  // 480 frames
    // The handle counts as stopped at once, although the voice is still heard and holds its place
    // until the fade is over.
    EXPECT_FALSE(mixer.IsPlaying(loop));
    out = MixFrames(mixer, 480);
    // Halfway through the 480 frames the level should be near 0.125; the bounds allow 0.1 to 0.15.
    EXPECT_LT(out[2 * 240], 0.25f * 0.6f);
    EXPECT_GT(out[2 * 240], 0.25f * 0.4f);
    EXPECT_LT(out[2 * 479], 0.01f);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(Mixer, FadeToMovesAGainOverTime) {
    Mixer mixer;
    const auto voice = mixer.Play(SteadyClip(1, 10000), {.gain = 0, .loop = true});
    mixer.FadeTo(voice, 0.5f, 0.01f);
    const std::vector<float> out = MixFrames(mixer, 960);
    // The fade takes 0.01 s, or 480 frames, so at frame 240 the gain is half of 0.5. The gain then
    // stays at its target, as frame 959 shows.
    EXPECT_NEAR(out[2 * 240], 0.25f, 0.01f);
    EXPECT_NEAR(out[2 * 959], 0.5f, 1e-5f);
}

TEST(Mixer, ANewSoundBeyondTheLimitReplacesTheOldestOneShot) {
    Mixer mixer;
    const auto loop = mixer.Play(SteadyClip(0.01f, 100), {.loop = true});
    const auto oldest = mixer.Play(SteadyClip(0.01f, 100), {});
    // Nothing is mixed while the voices fill up, so none of these short clips can run out and free
    // a place.
    while (mixer.voiceCount() < static_cast<int>(Mixer::kMaxVoices)) {
        mixer.Play(SteadyClip(0.01f, 100), {});
    }
    const auto newest = mixer.Play(SteadyClip(0.01f, 100), {});
    // The loop started before the oldest one-shot, yet it is passed over when a voice has to go.
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_FALSE(mixer.IsPlaying(oldest));
    EXPECT_TRUE(mixer.IsPlaying(newest));
    EXPECT_EQ(mixer.voiceCount(), static_cast<int>(Mixer::kMaxVoices));

    Mixer loops;
    for (size_t i = 0; i < Mixer::kMaxVoices; ++i) {
        loops.Play(SteadyClip(0.01f, 100), {.loop = true});
    }
    // Play returns 0 when it starts nothing, here because each place is held by a loop; a null
    // clip gets the same answer.
    EXPECT_EQ(loops.Play(SteadyClip(0.01f, 100), {}), 0u) << "loops are never cut off";
    EXPECT_EQ(mixer.Play(nullptr, {}), 0u);
}

TEST(Mixer, APausedMixIsSilentAndHoldsItsSounds) {
    Mixer mixer;
    const auto voice = mixer.Play(SteadyClip(0.5f, 100), {});
    mixer.SetPaused(true);
    // 1000 frames would use up the 100-sample clip ten times over if the pause did not hold it in
    // place.
    std::vector<float> out = MixFrames(mixer, 1000);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.SetPaused(false);
    out = MixFrames(mixer, 200);
    EXPECT_NEAR(out[2 * 99], 0.5f, 1e-5f) << "it goes on from where it was";
    EXPECT_EQ(out[2 * 100], 0.0f);
}

TEST(Mixer, WhileTimeStandsStillOnlyTheSoundsThatDoNotSlowWithTimePlay) {
    Mixer mixer;
    const auto street = mixer.Play(SteadyClip(0.5f, 100), {.bus = Bus::Ambience});
    const auto click = mixer.Play(SteadyClip(0.25f, 250), {.bus = Bus::Interface, .slowsWithTime = false});
    // After 40 frames the street has 60 samples left and the click 210. The 200 frames with time
    // stopped leave the street at 60 and bring the click down to 10, which is why the sum drops at
    // frame 10 below.
    MixFrames(mixer, 40);
    mixer.SetTimeStopped(true);
    std::vector<float> out = MixFrames(mixer, 200);
    EXPECT_FLOAT_EQ(out[0], 0.25f) << "the interface's sound plays on, alone";
    EXPECT_FLOAT_EQ(out[2 * 199], 0.25f);
    EXPECT_TRUE(mixer.IsPlaying(street));
    mixer.SetTimeStopped(false);
    out = MixFrames(mixer, 100);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.5f) << "the click has ended";
    EXPECT_FLOAT_EQ(out[2 * 59], 0.5f)
        << "the street went on from where it stood: 60 samples of it were left";
    EXPECT_EQ(out[2 * 60], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(click));
}

TEST(Mixer, TheMixIsClippedToFullScale) {
    Mixer mixer;
    mixer.Play(SteadyClip(0.8f, 100), {});
    mixer.Play(SteadyClip(0.8f, 100), {});
    const std::vector<float> out = MixFrames(mixer, 50);
    // The two sounds add up to 1.6, which is held at 1.
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 1.0f);
}

}  // namespace
