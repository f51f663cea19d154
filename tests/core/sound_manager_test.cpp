/*
 * Plays the real game through a test harness and checks which sounds it makes, by asking
 * SoundManager whether a clip is playing and by measuring the loudness of the mixed output. The
 * fixture boots the game and waits for a stage and its street ambience, so each of its tests
 * starts from a lobby that can be heard. Tests then drive GameManager as play would and step
 * frames, since many sounds follow the game's state only on the next frame. The clock test builds
 * its own harness, because it needs longer frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "e2e/harness.h"
#include "platform/audio/audio.h"
#include "platform/ui/button.h"
#include "stage/StageController.h"

namespace longshot {
namespace {

// Root mean square of the samples: {0.5, -0.5} gives squares of 0.25 each, a mean of 0.25 and so a
// level of 0.5. An empty mix counts as silence, which also avoids dividing by zero.
float Level(const std::vector<float>& mix) {
    double sum = 0;
    for (float s : mix) {
        sum += static_cast<double>(s) * s;
    }
    return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
}

class SoundManagerTest : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, so the tests may use the game and
    // its stage without checking for null first.
    void SetUp() override {
        ASSERT_TRUE(harness_.booted());
        ASSERT_TRUE(harness_.StepUntil([] { return GameManager::instance()->CurrentStage() != nullptr; }));
        harness_.StepSeconds(2);  // the murmur fades in
    }
    GameManager& game() { return *GameManager::instance(); }
    SoundManager& sound() { return *SoundManager::instance(); }
    // The RMS level of the next frames' mix, frame by frame averaged.
    float NextFrameLevel(int frames = 1) {
        // Measuring moves the game on by `frames` frames, so two calls in a row hear different
        // stretches of sound. `frames` must be at least 1, as the sum is divided by it.
        float sum = 0;
        for (int frame = 0; frame < frames; ++frame) {
            harness_.StepFrames(1);
            sum += Level(platform::audio::Audio::Get().lastMix());
        }
        return sum / static_cast<float>(frames);
    }

    testing_support::Harness harness_;
};

TEST_F(SoundManagerTest, EveryClipOfTheGameIsShippedAndHeard) {
    for (const char* clip : SoundManager::kClips) {
        const auto decoded = platform::audio::LoadClip(clip);
        ASSERT_NE(decoded, nullptr) << clip;
        EXPECT_GT(decoded->seconds(), 0.02) << clip;
        EXPECT_LT(decoded->seconds(), 10) << clip;
        // This is the highest positive sample, not the greatest magnitude. It catches a clip that
        // decodes to the right length but holds only silence.
        const float peak = *std::max_element(decoded->samples.begin(), decoded->samples.end());
        EXPECT_GT(peak, 0.1f) << clip;
    }
}

TEST_F(SoundManagerTest, TheMixFollowsTheFourVolumes) {
    ASSERT_TRUE(sound().IsPlaying("Sounds/CrowdMurmur"));
    platform::audio::Mixer& mixer = platform::audio::Audio::Get().mixer();
    // The order is master, effects, ambience, interface. The four values differ so that two
    // swapped arguments would show.
    sound().SetVolumes(0.5f, 0.25f, 0.75f, 1);
    EXPECT_EQ(mixer.masterVolume(), 0.5f);
    EXPECT_EQ(mixer.volume(platform::audio::Bus::Effects), 0.25f);
    EXPECT_EQ(mixer.volume(platform::audio::Bus::Ambience), 0.75f);
    EXPECT_EQ(mixer.volume(platform::audio::Bus::Interface), 1);

    // Only the street's ambience plays in the lobby.
    sound().SetVolumes(1, 0, 1, 0);
    // Over half a second each, so the talk's own rise and fall evens out.
    const float ambience = NextFrameLevel(30);
    EXPECT_GT(ambience, 0.01f);
    sound().SetVolumes(0.5f, 0, 1, 0);
    // Halving the master volume halves the level. The two measurements cover different half
    // seconds of talk, hence the margin: an ambience of 0.1 must drop to between 0.03 and 0.07.
    EXPECT_NEAR(NextFrameLevel(30), ambience * 0.5f, ambience * 0.2f);
    sound().SetVolumes(1, 1, 0, 1);
    EXPECT_EQ(NextFrameLevel(), 0);
    sound().SetVolumes(0, 1, 1, 1);
    EXPECT_EQ(NextFrameLevel(), 0);

    // With ambience and interface muted, whatever is heard must come through the effects bus.
    sound().SetVolumes(1, 1, 0, 0);
    sound().PlayShot();
    EXPECT_GT(NextFrameLevel(), 0.01f) << "the shot is an effect";
}

TEST_F(SoundManagerTest, TheCrowdPanicsAtTheFirstStrikeUntilTheNextStage) {
    EXPECT_TRUE(sound().IsPlaying("Sounds/CrowdMurmur"));
    EXPECT_FALSE(sound().IsPlaying("Sounds/CrowdPanic"));
    // The argument tells whether a person was struck. A strike on a wall is enough to turn the
    // murmur into panic.
    sound().PlayStrike(false);
    EXPECT_TRUE(sound().IsPlaying("Sounds/HitWall"));
    EXPECT_TRUE(sound().IsPlaying("Sounds/CrowdPanic"));
    EXPECT_FALSE(sound().IsPlaying("Sounds/CrowdMurmur"));
    sound().PlayStrike(true);
    EXPECT_TRUE(sound().IsPlaying("Sounds/HitPerson"));

    game().RegameStage();
    // The old stage has to be seen to go first; otherwise the next wait would be met at once by
    // the stage that is being replaced.
    ASSERT_TRUE(harness_.StepUntil([&] { return game().CurrentStage() == nullptr; }));
    ASSERT_TRUE(harness_.StepUntil([&] { return game().CurrentStage() != nullptr; }));
    harness_.StepFrames(1);
    EXPECT_TRUE(sound().IsPlaying("Sounds/CrowdMurmur"));
    EXPECT_FALSE(sound().IsPlaying("Sounds/CrowdPanic"));
}

TEST_F(SoundManagerTest, TheZoomTheShotAndTheBulletInSlowMotionFollowPlay) {
    game().InGame();
    harness_.StepFrames(1);
    game().ChangeSniperState(SniperState::Scope);
    harness_.StepFrames(1);
    EXPECT_TRUE(sound().IsPlaying("Sounds/Zoom"));
    harness_.StepSeconds(1);  // the scope's zoom arrives and the rifle is ready
    game().Shoot();
    // No frame is stepped in between: the shot must sound from within the call, unlike the zoom
    // and the bullet's flight, which are given a frame to follow.
    EXPECT_TRUE(sound().IsPlaying("Sounds/Shot"));

    game().SetTimeScale(true);
    harness_.StepFrames(1);
    EXPECT_TRUE(sound().IsPlaying("Sounds/BulletFlight"));
    game().SetTimeScale(false);
    harness_.StepFrames(1);
    EXPECT_FALSE(sound().IsPlaying("Sounds/BulletFlight"));
}

TEST_F(SoundManagerTest, FootstepsAreHeardWhereTheScopeLooksAtPeopleWalking) {
    game().InGame();
    game().ChangeSniperState(SniperState::Scope);
    StageController& stage = *game().CurrentStage();
    // Finds the first person moving faster than 0.5, or null when nobody is. It searches afresh on
    // every call, because people stop, set off and may be gone between frames.
    const auto walker = [&]() -> NPCController* {
        for (const platform::Ref<NPCController>& person : stage.npcControllers) {
            if (person && person->pathAgent && glm::length(person->pathAgent->velocity()) > 0.5f) {
                return person.get();
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(harness_.StepUntil([&] { return walker() != nullptr; }));
    // The rifle is turned before each frame's hooks, as the player would hold it.
    platform::Transform& rifle = stage.PlayerController()->transform();
    // The target is a function and not a point, so that the aim is worked out anew each frame and
    // keeps up with a person who walks.
    const auto aimFor = [&](int frames, const std::function<platform::Vec3()>& target) {
        for (int frame = 0; frame < frames; ++frame) {
            rifle.LookAt(target());
            harness_.StepFrames(1);
        }
    };
    // Ten forward for every hundred up points the rifle about 84 degrees above the horizon, away
    // from everyone in the street.
    aimFor(60, [&] { return rifle.position() + platform::Vec3{0, 100, 10}; });  // the sky
    EXPECT_FALSE(sound().IsPlaying("Sounds/Footsteps"));
    aimFor(60, [&] {
        NPCController* person = walker();
        // When nobody is walking in this frame, the rifle keeps the direction it already has.
        return person != nullptr ? person->transform().position() : rifle.position() + rifle.forward();
    });
    EXPECT_TRUE(sound().IsPlaying("Sounds/Footsteps"));
    aimFor(120, [&] { return rifle.position() + platform::Vec3{0, 100, 10}; });
    EXPECT_FALSE(sound().IsPlaying("Sounds/Footsteps")) << "they fade away when the scope looks off";
}

TEST_F(SoundManagerTest, AStageEndsOnItsStinger) {
    game().InGame();
    harness_.StepFrames(1);
    game().OnHitTarget(-1);
    harness_.StepFrames(1);
    EXPECT_TRUE(sound().IsPlaying("Sounds/StingerFailed"));
    EXPECT_FALSE(sound().IsPlaying("Sounds/StingerClear"));

    game().RegameStage();
    ASSERT_TRUE(harness_.StepUntil([&] { return game().currentGameStep == GameStep::Lobby; }));
    game().InGame();
    harness_.StepFrames(1);
    // The loop runs over a copy, so it stays valid even if OnHitTarget changes the game's own
    // list.
    for (int target : std::vector<int>(game().targetList)) {
        game().OnHitTarget(target);
    }
    ASSERT_TRUE(harness_.StepUntil([&] { return game().currentGameStep == GameStep::Result; }));
    harness_.StepFrames(1);
    EXPECT_TRUE(sound().IsPlaying("Sounds/StingerClear"));
}

TEST_F(SoundManagerTest, AButtonClicks) {
    platform::ui::Button* button = platform::FindObjectOfType<platform::ui::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(sound().IsPlaying("Sounds/Click"));
    button->OnPointerClick({});
    EXPECT_TRUE(sound().IsPlaying("Sounds/Click"));
}

TEST_F(SoundManagerTest, TheGameInTheBackgroundIsSilent) {
    ASSERT_GT(NextFrameLevel(), 0.0f);
    harness_.runtime().SetPaused(true);
    // The mix must be exactly zero here, not merely quiet.
    EXPECT_EQ(NextFrameLevel(), 0.0f);
    harness_.runtime().SetPaused(false);
    EXPECT_GT(NextFrameLevel(), 0.0f);
}

TEST_F(SoundManagerTest, ThePauseHoldsTheStreetAndTheBulletsFlightWhereTheyStoodAndClicksStillSound) {
    game().InGame();
    game().SetTimeScale(true);  // the bullet camera's slow motion: its flight sounds
    harness_.StepFrames(30);
    ASSERT_TRUE(sound().IsPlaying("Sounds/BulletFlight"));
    ASSERT_GT(NextFrameLevel(), 0.0f);
    ASSERT_TRUE(game().Pause());
    // The pause silences these sounds without stopping them: the level is zero while both clips
    // still count as playing, which lets them go on after Resume.
    EXPECT_EQ(NextFrameLevel(10), 0.0f);
    EXPECT_TRUE(sound().IsPlaying("Sounds/CrowdMurmur"));
    EXPECT_TRUE(sound().IsPlaying("Sounds/BulletFlight"));
    platform::ui::AnyButtonClicked().Invoke();  // as the menu's buttons are heard
    EXPECT_GT(NextFrameLevel(), 0.0f) << "the interface clicks under the pause";
    harness_.StepFrames(60);  // the click is over
    EXPECT_EQ(NextFrameLevel(), 0.0f);
    game().Resume();
    EXPECT_GT(NextFrameLevel(), 0.0f);
    EXPECT_TRUE(sound().IsPlaying("Sounds/BulletFlight"));
}

TEST(SoundManagerClock, TheWarningSoundsAtEveryWholeSecondOnceTheClockRunsLowAndTheTimeOutFails) {
    testing_support::Harness::Options options;
    options.fixedDelta = 0.1f;  // 90 s of stage clock in 900 frames
    testing_support::Harness harness(options);
    ASSERT_TRUE(harness.StepUntil([] { return GameManager::instance()->CurrentStage() != nullptr; }));
    GameManager& game = *GameManager::instance();
    const SoundManager& sound = *SoundManager::instance();
    game.InGame();
    // The clock counts down, so this stops just above ten seconds, where no warning may have
    // sounded yet.
    ASSERT_TRUE(harness.StepUntil([&] { return game.CurrentTime() < 11; }));
    EXPECT_FALSE(sound.IsPlaying("Sounds/Warning"));
    // At 0.1 s a frame, the beep is looked for one frame after the whole second and again five
    // frames later. By then 0.6 s have passed: the beep is over and the next one is still about
    // 0.4 s away.
    for (float second : {10.0f, 9.0f, 1.0f}) {
        ASSERT_TRUE(harness.StepUntil([&] { return game.CurrentTime() <= second; }));
        harness.StepFrames(1);
        EXPECT_TRUE(sound.IsPlaying("Sounds/Warning")) << second;
        harness.StepFrames(5);  // the beeps last 0.32 s
        EXPECT_FALSE(sound.IsPlaying("Sounds/Warning")) << second;
    }
    // No target has been hit, so the clock running out ends the stage as a failure.
    ASSERT_TRUE(harness.StepUntil([&] { return game.currentGameStep == GameStep::Result; }));
    harness.StepFrames(1);
    EXPECT_TRUE(sound.IsPlaying("Sounds/StingerFailed"));
}

}  // namespace
}  // namespace longshot
