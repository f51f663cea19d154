#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/ServiceSingleton.h"
#include "platform/frame/routine.h"
#include "platform/render/camera.h"

namespace longshot {

class StageController;
class UIStep_InGame;

// Runs the game: brings every service up, loads the stage that the saved progress points to, and
// moves through the lobby, play and result steps. Owns the stage clock, the targets still alive,
// the outcome, the sniper state and the slow-motion switch.
class GameManager : public ServiceSingleton<GameManager> {
  public:
    // The start-up loader: asks every service to load, in a fixed order, and calls `action` when the
    // last one has completed.
    void Load(std::function<void()> action) override;
    void LoadComplete();
    void LoadStage();
    void Lobby();
    void InGame();
    void Result();
    void NextStage();
    void RegameStage();
    // Game time stands still under the pause menu: the clock, every wait of game time, physics,
    // animation, people, bullets, particles and the sounds that follow time. Only while a stage is
    // in play (the in-game step, the bullet camera included); elsewhere it is refused. Returns
    // whether the game is now paused.
    bool Pause();
    // Game time runs again from where it stood, at the time scale it had (slow motion stays slow).
    void Resume();
    bool Paused() const { return paused; }
    // From the pause menu: the stage is loaded again as for a retry, and play starts at once.
    void RestartStage();
    // From the pause menu: the stage is loaded again as for a retry, and the flow waits in its
    // lobby; no result is reported and the saved progress stays as it was.
    void QuitStage();
    void ChangeSniperState(longshot::SniperState sniperState);
    // Fires a bullet from the sniper camera when the rifle is ready and the scope is up; with one
    // target left whose body the shot will strike, plays the slow-motion bullet camera.
    void Shoot();
    // The bullet camera or the player's sniper camera.
    void SetActionCameraActive(bool active);
    // Starts the bullet camera turning after `target`, or (none) stops it where it is.
    void SetActionCameraTarget(platform::Transform* target);
    void OnHitTarget(int targetNo);
    void SetTimeScale(bool action);

    // A routine that waits `time` seconds of game time, then calls `action` once. The caller starts it
    // on a component of its choice; it ends silently with that component's object.
    static platform::Routine Delay(float time, std::function<void()> action);
    platform::RoutineHandle DelaySelf(float time, std::function<void()> action);

    int CurrentStageNo() const { return currentStageNo; }
    float CurrentTime() const { return currentTime; }
    StageController* CurrentStage() const { return currentStage.get(); }
    longshot::SniperState SniperState() const { return sniperState; }
    platform::Ref<platform::render::Camera> actionCamera;
    GameStep currentGameStep = GameStep::Lobby;
    bool gameResult = true;
    std::vector<int> targetList;
    platform::RoutineHandle gameResultRoutine;
    static void Fields(platform::FieldTable<GameManager>& t) {
        t.Add("actionCamera", &GameManager::actionCamera);
    }

    // The start-up's progress, for the loading screen: the services asked to load and those done.
    int LoadsRequested() const { return loadsRequested; }
    int LoadsCompleted() const { return loadsRequested - std::max(loadsOutstanding, 0); }

    // Set when the game data cannot be used; the loading screen shows it.
    const std::string& dataError() const { return dataError_; }

  protected:
    void Init() override;
    void OnStarted() override;
    void OnFrame() override;
    // The window lost its focus (or was minimised): a stage in play pauses.
    void OnPauseChanged(bool background) override;

  private:
    void Clear();
    void BuildStage();
    void ReportStep(const std::string& step);
    // The in-game screen step, or none when the interface has no such step.
    UIStep_InGame* Hud() const;
    void ReportDamagedData(const std::string& what);
    // Whether a next-stage or replay request is already on its way; then `request` is logged as
    // ignored, so that a press that asks twice shows in the log.
    bool StageChangeUnderWay(const char* request) const;

    int currentStageNo = 1;
    float currentTime = 0;
    platform::Ref<StageController> currentStage;
    longshot::SniperState sniperState = longshot::SniperState::Crosshair;
    int loadsOutstanding = 0;
    int loadsRequested = 0;
    platform::RoutineHandle stageBuildRoutine;
    // A next-stage or replay request is on its way; further presses wait for the new lobby.
    bool stageChangePending = false;
    bool paused = false;
    // The stage being built goes straight into play (a restart from the pause menu).
    bool playWhenBuilt = false;
    std::string dataError_;
};

}  // namespace longshot
