#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "core/GameTypes.h"
#include "core/ServiceSingleton.h"
#include "platform/audio/mixer.h"
#include "platform/ui/button.h"

namespace longshot {

class StageController;

// The game's sounds. Game code tells it of the shot and of each strike; the rest it follows by
// watching the flow each frame: the crowd's murmur while a stage is up and its panic once the
// first strike has made it flee, footsteps of people walking in the scope's view, the zoom, the
// low-time warning, the bullet's flight while time is slowed, the stingers of a clear and a
// failure, and every button's click. The four volumes are its settings.
class SoundManager : public ServiceSingleton<SoundManager> {
  public:
    float masterVolume = 1;
    float effectsVolume = 1;
    float ambienceVolume = 0.8f;
    float interfaceVolume = 0.8f;
    // From this many seconds left on the clock (when the timer starts to warn) the warning sounds at
    // every whole second.
    float lowTimeWarning = 10;

    static void Fields(platform::FieldTable<SoundManager>& t) {
        t.Add("masterVolume", &SoundManager::masterVolume)
            .Add("effectsVolume", &SoundManager::effectsVolume)
            .Add("ambienceVolume", &SoundManager::ambienceVolume)
            .Add("interfaceVolume", &SoundManager::interfaceVolume)
            .Add("lowTimeWarning", &SoundManager::lowTimeWarning);
    }

    // Every sound the game plays, by resource path.
    static constexpr const char* kClips[] = {
        "Sounds/Shot",        "Sounds/BulletFlight", "Sounds/HitPerson",    "Sounds/HitWall",
        "Sounds/CrowdMurmur", "Sounds/CrowdPanic",   "Sounds/Footsteps",    "Sounds/Zoom",
        "Sounds/Warning",     "Sounds/Click",        "Sounds/StingerClear", "Sounds/StingerFailed",
    };

    void SetVolumes(float master, float effects, float ambience, float interface);
    void PlayShot();
    // A bullet struck a person (else a wall or the ground); the first strike of a stage panics the
    // crowd, as it is what makes people flee.
    void PlayStrike(bool person);

    // Whether a sound of this resource path is playing (a fading one no longer counts).
    bool IsPlaying(std::string_view clip) const;

  protected:
    void Init() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;
    // The app in the background (the window lost its focus or was minimised) is silent.
    void OnPauseChanged(bool paused) override;

  private:
    platform::audio::VoiceId Play(const char* clip, const platform::audio::PlayOptions& options);
    void Stop(platform::audio::VoiceId& voice, float fadeSeconds);
    void ApplyVolumes();
    void FollowStage(StageController* stage);
    void FollowFlow();
    void FollowSlowMotion();
    void FollowFootsteps(StageController* stage);

    platform::Ref<StageController> stage_;
    bool stageSeen_ = false;
    bool panicked_ = false;
    SniperState sniperState_ = SniperState::Crosshair;
    GameStep gameStep_ = GameStep::Loading;
    int warnedAt_ = 0;  // the whole second last warned, 0 for none
    float footstepGain_ = 0;
    platform::audio::VoiceId murmur_ = 0;
    platform::audio::VoiceId panic_ = 0;
    platform::audio::VoiceId footsteps_ = 0;
    platform::audio::VoiceId flight_ = 0;
    platform::ui::ClickEvent::ListenerId clickListener_ = 0;
    // The sounds started and not known to have ended, by resource path.
    std::vector<std::pair<std::string_view, platform::audio::VoiceId>> started_;
};

}  // namespace longshot
