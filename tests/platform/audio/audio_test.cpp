/*
 * Plays steady clips through the Audio object while a Runtime exists and checks who does the
 * mixing: runtime.Frame when there is no output device, the device's own thread when there is one.
 * Without a device the tests read each frame's share back from lastMix; with one, lastMix stays
 * empty and the voice's state tells whether it was played. Lengths are counted at 48000 mixed
 * frames a second, with two samples to a frame.
 */
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/clip_fixtures.h"
#include "platform/log/log.h"

namespace {

using platform::audio::Audio;
using testing_support::SteadyClip;

int Said(const platform::log::Capture& log, std::string_view text) {
    int said = 0;
    for (const platform::log::Line& line : log.lines()) {
        // A line counts once however often it holds the text.
        said += line.text.find(text) != std::string::npos ? 1 : 0;
    }
    return said;
}

TEST(Audio, AHeadlessRunMixesEachFramesShareWithoutADeviceAndSaysSo) {
    platform::log::Capture log;
    for (int run = 0; run < 2; ++run) {
        platform::Runtime runtime;
        runtime.SetHeadless(true);
        Audio& audio = Audio::Get();
        EXPECT_FALSE(audio.hasDevice());
        audio.mixer().Play(SteadyClip(0.5f, 48000), {.loop = true});
        runtime.Frame(1.0f / 60);
        // 48000 / 60 gives 800 frames, each with a left and a right sample.
        ASSERT_EQ(audio.lastMix().size(), 2u * 800);
        EXPECT_NEAR(audio.lastMix().front(), 0.5f, 1e-5f);
        EXPECT_NEAR(audio.lastMix().back(), 0.5f, 1e-5f);
        // 333.33 frames each: what a frame leaves over is carried into the next.
        size_t mixed = 0;
        for (int frame = 0; frame < 3; ++frame) {
            runtime.Frame(1.0f / 144);
            mixed += audio.lastMix().size() / 2;
        }
        EXPECT_EQ(mixed, 1000u);
    }
    EXPECT_EQ(Said(log, "Sound mixes without output: headless run"), 2) << "once in each run";
}

TEST(Audio, TheGamesTimeScaleSetsThePitchOfSoundsThatSlowWithTime) {
    platform::Runtime runtime;
    runtime.SetHeadless(true);
    Audio& audio = Audio::Get();
    // 0.2 s of sound: over in 12 frames at normal speed, in about twice that in slow motion.
    const auto normal = audio.mixer().Play(SteadyClip(0.1f, 9600), {});
    for (int frame = 0; frame < 13; ++frame) {
        runtime.Frame(1.0f / 60);
    }
    EXPECT_FALSE(audio.mixer().IsPlaying(normal));

    runtime.time().timeScale = 0.05f;
    runtime.Frame(1.0f / 60);
    runtime.Frame(0.2f);  // the glide down to the slowed pitch
    const auto slowed = audio.mixer().Play(SteadyClip(0.1f, 9600), {});
    const auto interface = audio.mixer().Play(SteadyClip(0.1f, 9600), {.slowsWithTime = false});
    // These 20 frames mix 16000 steps: at about half pitch the slowed sound uses some 8000 of its
    // 9600 samples, while the other one is through after 12 frames.
    for (int frame = 0; frame < 20; ++frame) {
        runtime.Frame(1.0f / 60);
    }
    EXPECT_TRUE(audio.mixer().IsPlaying(slowed));
    EXPECT_FALSE(audio.mixer().IsPlaying(interface));
}

TEST(Audio, ASoundCardPullsTheMixOnItsOwnThread) {
    // SDL's dummy driver stands for a sound card: a thread that asks for blocks at the card's pace.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Runtime runtime;
    Audio& audio = Audio::Get();
    // SDL takes the driver's name from the environment, so it has to be set while the device
    // opens; it is cleared right after so that later tests in this process do not inherit it.
    audio.OpenDevice();
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio.hasDevice());
    const auto voice = audio.mixer().Play(SteadyClip(0.1f, 2400), {});  // 50 ms
    // The wait ends as soon as the voice does and gives up after 200 x 10 ms, so a device that
    // never pulls fails the test instead of hanging it.
    for (int wait = 0; wait < 200 && audio.mixer().IsPlaying(voice); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio.mixer().IsPlaying(voice)) << "played out without a frame of the game";
    runtime.Frame(1.0f / 60);
    EXPECT_TRUE(audio.lastMix().empty()) << "the main loop mixes nothing itself";
}

TEST(Audio, AWindowRunWithoutASoundCardMixesWithoutOutputAndSaysSoOnce) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::log::Capture log;
    platform::Runtime runtime;
    Audio& audio = Audio::Get();
    audio.OpenDevice();
    // A second failed attempt must not log the message again.
    audio.OpenDevice();
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(Said(log, "Sound mixes without output: no sound device"), 1);
    audio.mixer().Play(SteadyClip(0.5f, 4800), {});
    runtime.Frame(1.0f / 60);
    ASSERT_FALSE(audio.lastMix().empty());
    EXPECT_NEAR(audio.lastMix().front(), 0.5f, 1e-5f);
}

}  // namespace
