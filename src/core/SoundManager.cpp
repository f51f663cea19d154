/*
 * Plays the game's sounds through the shared audio mixer. Shots and strikes are reported by calls
 * and clicks by a listener; the rest is worked out in OnFrame, which compares the game's state
 * with what was last seen and starts or fades sounds when it differs. Loops are held by voice id,
 * 0 meaning none, so that each is started once. The stage is followed first, because a new stage
 * resets the voices and flags that the later steps and PlayStrike use.
 */
#include "core/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "shooting/PlayerController.h"
#include "stage/StageController.h"

namespace longshot {

namespace {
using platform::audio::Bus;

constexpr float kAmbienceFade = 1.5f;
constexpr float kResultAmbienceGain = 0.4f;  // the street steps back while the result is shown
constexpr float kZoomOutPitch = 0.85f;
// Walkers heard through the scope: those within this angle of its view and this distance, the
// footsteps at full when this many walk there.
constexpr float kFootstepViewWidth = 1.8f;  // times the vertical half field of view, for a wide picture
constexpr float kFootstepRange = 120;
constexpr float kFootstepsAtFull = 3;
constexpr float kWalkingSpeed = 0.3f;
constexpr float kFootstepSmoothing = 0.05f;  // of the way to the new gain, each frame

platform::audio::Mixer& Mixer() {
    return platform::audio::Audio::Get().mixer();
}
}  // namespace

void SoundManager::Init() {
    ServiceSingleton::Init();
    if (IsInstance() && instance() == this) {  // a second copy, destroyed at once, sets nothing
        ApplyVolumes();
    }
}

void SoundManager::OnStarted() {
    // A clip left out of kClips would still play, but Play would then load it at its first use.
    for (const char* clip : kClips) {
        platform::audio::LoadClip(clip);  // decoded now, not on the frame of the first shot
    }
    platform::Ref<SoundManager> self(this);
    clickListener_ = platform::ui::AnyButtonClicked().AddListener([self] {
        if (self) {
            self->Play("Sounds/Click", {.bus = Bus::Interface, .slowsWithTime = false});
        }
    });
}

void SoundManager::OnDestroyed() {
    platform::ui::AnyButtonClicked().RemoveListener(clickListener_);
    // These four are the looping voices, which would not end by themselves as the one-shots do.
    for (platform::audio::VoiceId* voice : {&murmur_, &panic_, &footsteps_, &flight_}) {
        Stop(*voice, 0);
    }
    ServiceSingleton::OnDestroyed();
}

void SoundManager::OnPauseChanged(bool paused) {
    Mixer().SetPaused(paused);
}

void SoundManager::SetVolumes(float master, float effects, float ambience, float interface) {
    masterVolume = master;
    effectsVolume = effects;
    ambienceVolume = ambience;
    interfaceVolume = interface;
    ApplyVolumes();
}

// The mixer has its own volumes, so a change to the fields is not heard until this runs.
void SoundManager::ApplyVolumes() {
    platform::audio::Mixer& mixer = Mixer();
    mixer.SetMasterVolume(masterVolume);
    mixer.SetVolume(Bus::Effects, effectsVolume);
    mixer.SetVolume(Bus::Ambience, ambienceVolume);
    mixer.SetVolume(Bus::Interface, interfaceVolume);
}

platform::audio::VoiceId SoundManager::Play(const char* clip, const platform::audio::PlayOptions& options) {
    const platform::audio::VoiceId voice = Mixer().Play(platform::audio::LoadClip(clip), options);
    if (voice != 0) {
        // The list keeps a view of the path, not a copy, so `clip` must outlive the entry; the
        // callers pass string literals.
        started_.emplace_back(clip, voice);
    }
    return voice;
}

bool SoundManager::IsPlaying(std::string_view clip) const {
    platform::audio::Mixer& mixer = Mixer();
    return std::any_of(started_.begin(), started_.end(), [&](const auto& entry) {
        return entry.first == clip && mixer.IsPlaying(entry.second);
    });
}

// Takes the member by reference and clears it, so a second call does nothing and the loop may be
// started again later.
void SoundManager::Stop(platform::audio::VoiceId& voice, float fadeSeconds) {
    if (voice != 0) {
        Mixer().Stop(voice, fadeSeconds);
        voice = 0;
    }
}

void SoundManager::PlayShot() {
    Play("Sounds/Shot", {.bus = Bus::Effects});
}

void SoundManager::PlayStrike(bool person) {
    Play(person ? "Sounds/HitPerson" : "Sounds/HitWall", {.bus = Bus::Effects, .gain = 0.9f});
    // Needs a followed stage, and the flag keeps later strikes from stacking more panic loops.
    // FollowStage clears it for the next stage.
    if (!panicked_ && stage_) {
        panicked_ = true;
        Stop(murmur_, 1.0f);
        panic_ = Play("Sounds/CrowdPanic", {.bus = Bus::Ambience, .loop = true, .fadeInSeconds = 0.3f});
    }
}

void SoundManager::OnFrame() {
    // Drops ended voices each frame; otherwise the list would grow with every shot, click and
    // footstep loop.
    std::erase_if(started_, [](const auto& entry) { return !Mixer().IsPlaying(entry.second); });
    GameManager* game = GameManager::IsInstance() ? GameManager::instance() : nullptr;
    StageController* stage = game != nullptr ? game->CurrentStage() : nullptr;
    FollowStage(stage);
    if (game != nullptr) {
        FollowFlow();
    }
    FollowSlowMotion();
    FollowFootsteps(stage);
}

void SoundManager::FollowStage(StageController* stage) {
    // The second test catches a stage that was destroyed: the reference then reads null, just like
    // the stage passed in, but stageSeen_ is still true, so the loops are stopped.
    if (stage == stage_.get() && (stage != nullptr) == stageSeen_) {
        return;
    }
    // A new stage (or none while the next one loads): the street starts afresh.
    stage_ = stage;
    stageSeen_ = stage != nullptr;
    panicked_ = false;
    warnedAt_ = 0;
    Stop(panic_, kAmbienceFade);
    Stop(murmur_, kAmbienceFade);
    Stop(flight_, 0.2f);
    if (stage != nullptr) {
        murmur_ =
            Play("Sounds/CrowdMurmur", {.bus = Bus::Ambience, .loop = true, .fadeInSeconds = kAmbienceFade});
    }
}

// Must run only while a GameManager is registered, which OnFrame checks.
void SoundManager::FollowFlow() {
    GameManager& game = *GameManager::instance();
    if (game.currentGameStep != gameStep_) {
        gameStep_ = game.currentGameStep;
        if (gameStep_ == GameStep::Result) {
            Play(game.gameResult ? "Sounds/StingerClear" : "Sounds/StingerFailed",
                 {.bus = Bus::Interface, .slowsWithTime = false});
            // The street keeps running at a lower gain under the result; the next stage starts a
            // murmur of its own.
            for (platform::audio::VoiceId voice : {murmur_, panic_}) {
                Mixer().FadeTo(voice, kResultAmbienceGain, kAmbienceFade);
            }
        }
    }
    if (game.SniperState() != sniperState_) {
        // Recorded in every step but heard only in the game, so a change made elsewhere does not
        // sound late when play begins. The step was brought up to date just above.
        sniperState_ = game.SniperState();
        if (gameStep_ == GameStep::InGame) {
            const bool in = sniperState_ == SniperState::Scope;
            Play("Sounds/Zoom", {.bus = Bus::Effects, .gain = 0.8f, .pitch = in ? 1.0f : kZoomOutPitch});
        }
    }
    const float left = game.CurrentTime();
    if (gameStep_ == GameStep::InGame && !game.targetList.empty() && left > 0 && left <= lowTimeWarning) {
        // Rounding up gives one warning per second: 9.3 and 9.1 both give 10 and sound once, then
        // 9.0 gives 9 and sounds again. At 0 there is no warning.
        const int second = static_cast<int>(std::ceil(left));
        if (second != warnedAt_) {
            warnedAt_ = second;
            Play("Sounds/Warning", {.bus = Bus::Interface, .gain = 0.7f, .slowsWithTime = false});
        }
    }
}

void SoundManager::FollowSlowMotion() {
    const bool slowed = platform::GameTime().timeScale < 1;
    // The voice id doubles as the memory of the last frame: the loop starts when time first slows
    // and stops when it is back to normal.
    if (slowed && flight_ == 0) {
        flight_ = Play("Sounds/BulletFlight", {.bus = Bus::Effects, .loop = true, .fadeInSeconds = 0.15f});
    } else if (!slowed && flight_ != 0) {
        Stop(flight_, 0.3f);
    }
}

void SoundManager::FollowFootsteps(StageController* stage) {
    GameManager* game = GameManager::IsInstance() ? GameManager::instance() : nullptr;
    PlayerController* rifle = stage != nullptr ? stage->PlayerController() : nullptr;
    float heard = 0;
    if (game != nullptr && rifle != nullptr && game->SniperState() == SniperState::Scope) {
        const platform::render::Camera& scope = *rifle->PlayerCamera();
        const platform::Vec3 eye = scope.transform().position();
        const platform::Vec3 forward = scope.transform().forward();
        // Half the view angle, widened: a field of view of 20 degrees gives 10 times 1.8, so
        // walkers within 18 degrees of the centre count.
        const float halfView = glm::radians(scope.fieldOfView) * 0.5f * kFootstepViewWidth;
        int walking = 0;
        for (const platform::Ref<NPCController>& person : stage->npcControllers) {
            const NPCController* npc = person.get();
            if (npc == nullptr || npc->IsDead() || !npc->pathAgent ||
                glm::length(npc->pathAgent->velocity()) < kWalkingSpeed) {
                continue;
            }
            const platform::Vec3 toward = npc->transform().position() - eye;
            const float distance = glm::length(toward);
            // The test for a distance above 0 must come first, as it guards the division. The
            // clamp keeps a dot product rounded slightly past 1 from making acos return NaN.
            if (distance > 0 && distance < kFootstepRange &&
                std::acos(std::clamp(glm::dot(toward / distance, forward), -1.0f, 1.0f)) < halfView) {
                ++walking;
            }
        }
        // Two walkers give a gain of about 0.67; three or more give 1.
        heard = std::min(1.0f, static_cast<float>(walking) / kFootstepsAtFull);
    }
    // Each frame covers a twentieth of the remaining way, so towards 1 the gain goes 0, 0.05,
    // 0.0975. Leaving the scope only sets the goal to 0, and from full the sound takes 90 frames
    // to fall below the threshold.
    footstepGain_ += (heard - footstepGain_) * kFootstepSmoothing;
    // The gain nears 0 without quite reaching it, so a small threshold decides when the loop
    // starts and ends. It starts silent, and the fade below brings it up.
    if (footstepGain_ > 0.01f && footsteps_ == 0) {
        footsteps_ = Play("Sounds/Footsteps", {.bus = Bus::Ambience, .gain = 0, .loop = true});
    } else if (footstepGain_ <= 0.01f && footsteps_ != 0) {
        Stop(footsteps_, 0.1f);
    }
    if (footsteps_ != 0) {
        Mixer().FadeTo(footsteps_, footstepGain_, 0.05f);
    }
}

}  // namespace longshot
