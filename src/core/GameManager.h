#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/ServiceSingleton.h"
#include "platform/frame/routine.h"

namespace longshot {

class StageController;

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
    void ChangeSniperState(longshot::SniperState sniperState);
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
    GameStep currentGameStep = GameStep::Lobby;
    bool gameResult = true;
    std::vector<int> targetList;
    platform::RoutineHandle gameResultRoutine;
    // Set when the game data cannot be used; the loading screen shows it.
    const std::string& dataError() const { return dataError_; }

  protected:
    void Init() override;
    void OnStarted() override;
    void OnFrame() override;

  private:
    void Clear();
    void BuildStage();
    void ReportStep(const std::string& step);
    void ReportDamagedData(const std::string& what);

    int currentStageNo = 1;
    float currentTime = 0;
    platform::Ref<StageController> currentStage;
    longshot::SniperState sniperState = longshot::SniperState::Crosshair;
    int loadsOutstanding = 0;
    platform::RoutineHandle stageBuildRoutine;
    // A next-stage or replay request is on its way; further presses wait for the new lobby.
    bool stageChangePending = false;
    std::string dataError_;
};

}  // namespace longshot
