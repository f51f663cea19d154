/*
 * Drives the game as a set of steps around one current stage: start-up loads the services,
 * LoadStage drops the old stage and schedules BuildStage, and BuildStage enters the lobby, from
 * which play leads to a result. Requests for the next stage, a replay, a restart or a quit come
 * back to LoadStage, where Clear resets the state left by the last round. During play, hits shrink
 * the target list while the frame clock runs down, and the first to settle the outcome moves to
 * the result. A pending flag, set by each such request and released on entering the lobby, keeps
 * stage changes from overlapping.
 */
#include "core/GameManager.h"

#include "core/SettingsManager.h"
#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "monetisation/AdManager.h"
#include "monetisation/AdMediator.h"
#include "monetisation/EventReporter.h"
#include "platform/frame/random.h"
#include "platform/input/desktop_input.h"
#include "platform/scene/template.h"
#include "platform/storage/text_excerpt.h"
#include "shooting/BulletManager.h"
#include "shooting/CameraFollow.h"
#include "shooting/InputManager.h"
#include "stage/StageController.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"

namespace longshot {

namespace {
constexpr float kLoadCompleteDelay = 0.5f;
constexpr float kStageBuildDelay = 0.02f;
constexpr float kClearResultDelay = 1.0f;
// The bullet camera stands this far from the target on the shooter's side, turned a whole number
// of degrees in this range about the vertical.
constexpr float kActionCameraDistance = 15;
constexpr int kActionCameraTurnMin = 25;
constexpr int kActionCameraTurnMax = 44;
constexpr float kSlowMotionScale = 0.05f;
// At scale 0.05 a real second holds 0.05 s of game time, which is 25 steps of 0.002. The normal
// step of 0.02 would leave 2.5 steps a second, too coarse for a bullet watched up close.
constexpr float kSlowMotionFixedStep = 0.002f;
constexpr float kNormalFixedStep = 0.02f;
constexpr int kExitDamagedData = 3;
}  // namespace

void GameManager::Init() {
    ServiceSingleton::Init();
    platform::Runtime& runtime = platform::Runtime::Get();
    runtime.time().targetFrameRate = 60;
    runtime.SetSleepTimeout(platform::SleepTimeout::NeverSleep);
}

void GameManager::OnStarted() {
    AdMediator::instance()->Initialize();
    UIManager::instance()->SetUI(GameStep::Loading);
    // If every service finishes at once, LoadComplete runs before this call returns. Its delay
    // still puts the first stage build after the SetUI below.
    Load([this] { LoadComplete(); });
    // The interface's load hides every step: the loading screen comes back at once and shows the
    // start-up's progress until the lobby.
    UIManager::instance()->SetUI(GameStep::Loading);
}

void GameManager::Load(std::function<void()> action) {
    const std::vector<std::function<void(std::function<void()>)>> loads = {
        [](auto done) { UserDataManager::instance()->Load(std::move(done)); },
        [](auto done) { EventReporter::instance()->Load(std::move(done)); },
        [](auto done) { BulletManager::instance()->Load(std::move(done)); },
        [](auto done) { InputManager::instance()->Load(std::move(done)); },
        [](auto done) { DataManager::instance()->Load(std::move(done)); },
        [](auto done) { UIManager::instance()->Load(std::move(done)); },
        [](auto done) { AdMediator::instance()->Load(std::move(done)); },
    };
    // Set to the full count before any load starts, so that a service that completes inside its
    // own call cannot reach zero early: of seven, the first leaves six. Each load must call its
    // callback exactly once. A missing call holds the start-up on the loading screen, and a second
    // one is counted as another service's.
    loadsOutstanding = static_cast<int>(loads.size());
    loadsRequested = loadsOutstanding;
    // A completion may come after this object is gone; it is then dropped. `action` is captured by
    // value because it must outlive this call.
    platform::Ref<GameManager> self(this);
    auto completed = [self, action] {
        if (self && --self->loadsOutstanding <= 0) {
            action();
        }
    };
    for (const auto& load : loads) {
        load(completed);
    }
}

void GameManager::LoadComplete() {
    // With damaged data the start-up ends here: no stage is requested and the loading screen stays
    // up with the message.
    if (const std::string& error = DataManager::instance()->LoadError(); !error.empty()) {
        ReportDamagedData(error);
        return;
    }
    DelaySelf(kLoadCompleteDelay, [this] {
        currentStageNo = UserDataManager::instance()->CurrentStageNo();
        LoadStage();
        AdMediator::instance()->ShowBanner(true);
    });
}

void GameManager::LoadStage() {
    // Must run while currentStage still points to the old stage, because it switches that stage's
    // player camera back on and lets its people move again.
    Clear();
    if (StageController* stage = currentStage.get()) {
        // Switched off first, so that nothing of the old stage (its people, its scenarios' timed
        // steps) runs in what is left of this frame; gone at its end.
        stage->sceneObject().SetActive(false);
        platform::Destroy(&stage->sceneObject());
        // From here until BuildStage sets a new one, the stage clock, InGame, Result, Pause and
        // Shoot find no stage and do nothing.
        currentStage = nullptr;
    }
    // A second request before the first stage is built replaces it, so only one stage is ever built.
    stageBuildRoutine.Stop();
    // The wait counts game time, so it relies on Clear having ended any pause and slow motion: at
    // scale 0.05 these 0.02 s would last 0.4 s.
    stageBuildRoutine = DelaySelf(kStageBuildDelay, [this] { BuildStage(); });
}

void GameManager::BuildStage() {
    DataManager& data = *DataManager::instance();
    const int max = data.MaxStageCount();
    if (max <= 0) {
        ReportDamagedData("the stage table \"Table/Table_Stage.csv\" has no stages");
        return;
    }
    // Stage numbers count from 1 and go on past the table, whose rows then repeat: with 10 rows,
    // stage 10 gives 9 % 10 + 1 = 10 and stage 11 gives 10 % 10 + 1 = 1.
    const int row = (currentStageNo - 1) % max + 1;
    const StageData* stageData = data.GetStageData(row);
    if (stageData == nullptr) {
        ReportDamagedData(
            fmt::format("the stage table \"Table/Table_Stage.csv\" has no row for stage {}", row));
        return;
    }
    const std::string path = "Prefabs/Stage/" + stageData->TemplateName;
    platform::SceneObject* instance = platform::Instantiate(path);
    StageController* stage = instance != nullptr ? instance->GetComponent<StageController>() : nullptr;
    if (stage == nullptr) {
        // A template without a StageController has still put its objects in the scene, so they are
        // removed before the error is shown.
        if (instance != nullptr) {
            platform::DestroyImmediate(instance);
        }
        ReportDamagedData(fmt::format("the stage template \"{}.json\" is missing or broken",
                                      platform::storage::Excerpt(path, 80)));
        return;
    }
    currentStage = stage;
    platform::log::Info("Stage {} loaded: {} (row {}, {} targets, {:.0f} s)", currentStageNo,
                        stageData->TemplateName, row, stage->TargetDataList().size(), stageData->Time);
    stage->Initialize();
    currentTime = stageData->Time;
    // A target's number is its index in TargetDataList, the same number OnHitTarget looks up.
    // Clear has emptied the list, so no index is entered twice.
    for (int i = 0; i < static_cast<int>(stage->TargetDataList().size()); ++i) {
        targetList.push_back(i);
    }
    // A restart passes through the lobby too, since that step releases stageChangePending; both
    // steps are then reported.
    Lobby();
    if (playWhenBuilt) {
        // Cleared before play starts, so that the next ordinary load stops in the lobby.
        playWhenBuilt = false;
        InGame();
    }
}

void GameManager::Clear() {
    Resume();  // the next stage's build waits on game time
    // A stage counts as won until a wrong hit or the clock says otherwise.
    gameResult = true;
    targetList.clear();
    // A shot still in flight belongs to the stage that fired it.
    BulletManager::instance()->ReturnFlyingBullets();
    InputManager::instance()->ClearAllListener();
    ChangeSniperState(longshot::SniperState::Crosshair);
    SetActionCameraActive(false);
    SetTimeScale(false);
    // A result still waiting out its delay would otherwise come up over the next stage.
    gameResultRoutine.Stop();
    gameResultRoutine = {};
}

void GameManager::ReportStep(const std::string& step) {
    EventReporter::instance()->LogEvent("StageRecord", std::nullopt,
                                        {{"StageNo", std::to_string(currentStageNo)}, {"Step", step}});
}

// Needs currentStage to be set.
void GameManager::Lobby() {
    stageChangePending = false;
    currentGameStep = GameStep::Lobby;
    UIManager::instance()->SetUI(GameStep::Lobby);
    currentStage->SetGameStep(GameStep::Lobby);
    ReportStep("Lobby");
}

void GameManager::InGame() {
    if (!currentStage) {
        return;
    }
    currentGameStep = GameStep::InGame;
    UIManager::instance()->SetUI(GameStep::InGame);
    currentStage->SetGameStep(GameStep::InGame);
    ReportStep("InGame");
}

void GameManager::Result() {
    // The clock, a wrong hit and the delayed clear can each ask for the result; the first one
    // counts, with gameResult as it stands then.
    if (currentGameStep == GameStep::Result || !currentStage) {
        return;
    }
    currentGameStep = GameStep::Result;
    currentStage->SetGameStep(GameStep::Result);
    UIManager::instance()->SetUI(GameStep::Result, {gameResult});
    ReportStep(fmt::format("{}_{}", ToString(GameStep::Result), gameResult ? "Clear" : "Failed"));
}

void GameManager::OnFrame() {
    // The settings screen over the pause answers Escape itself.
    const bool settingsShown = SettingsManager::IsInstance() && SettingsManager::instance()->IsOpen();
    // The settings check comes first so that the key is not taken from the settings screen while
    // it is open.
    if (!settingsShown && platform::input::TakeKey(platform::input::Key::Escape)) {
        // Pause returns a bool and Resume nothing; the cast gives both branches the same type.
        paused ? Resume() : static_cast<void>(Pause());
    }
    if (currentGameStep != GameStep::InGame || !currentStage) {
        return;
    }
    // Scaled game time: in slow motion the stage clock loses 0.05 s per real second.
    currentTime -= platform::GameTime().deltaTime;
    UIStep_InGame* hud = Hud();
    if (currentTime <= 0) {
        gameResult = targetList.empty();
        // With targets left, the stage fails at once. With none left, the routine OnHitTarget
        // started brings the result after its delay, and the display stays at 0 meanwhile.
        if (!targetList.empty()) {
            Result();
        }
        if (hud != nullptr) {
            hud->SetTimeText(0);
        }
    } else if (hud != nullptr) {
        hud->SetTimeText(currentTime);
    }
}

UIStep_InGame* GameManager::Hud() const {
    return UIManager::instance()->GetUIStep<UIStep_InGame>(GameStep::InGame);
}

void GameManager::OnHitTarget(int targetNo) {
    // -1 stands for a person who is no target. It fails the stage even during the delay after the
    // last target fell, and the delayed Result then returns early.
    if (targetNo == -1) {
        gameResult = false;
        Result();
        return;
    }
    auto it = std::find(targetList.begin(), targetList.end(), targetNo);
    // A second hit on the same target ends here, so each target counts once.
    if (it == targetList.end()) {
        return;
    }
    targetList.erase(it);
    if (UIStep_InGame* hud = Hud()) {
        hud->TargetKill(targetNo);
    }
    if (targetList.empty() && gameResult && !gameResultRoutine.IsRunning()) {
        gameResultRoutine = DelaySelf(kClearResultDelay, [this] { Result(); });
    }
}

// Returns the state, not whether this call changed it: a call while already paused gives true.
bool GameManager::Pause() {
    if (!paused && currentStage && currentGameStep == GameStep::InGame && !stageChangePending) {
        paused = true;
        platform::GameTime().stopped = true;
        if (PauseMenu* menu = UIManager::instance()->pauseMenu.get()) {
            menu->Show(true);
        }
        platform::log::Info("Paused on stage {} with {:.2f} s left", currentStageNo, currentTime);
    }
    return paused;
}

void GameManager::Resume() {
    if (!paused) {
        return;
    }
    paused = false;
    platform::GameTime().stopped = false;
    if (PauseMenu* menu = UIManager::instance()->pauseMenu.get()) {
        menu->Show(false);
    }
    platform::log::Info("Resumed");
}

// Coming back to the foreground does not resume; the game stays paused until Resume is called.
void GameManager::OnPauseChanged(bool background) {
    if (background) {
        Pause();
    }
}

void GameManager::RestartStage() {
    if (StageChangeUnderWay("RestartStage")) {
        return;
    }
    stageChangePending = true;
    // Set before LoadStage, as BuildStage reads it when the new stage is ready.
    playWhenBuilt = true;
    LoadStage();
}

void GameManager::QuitStage() {
    if (StageChangeUnderWay("QuitStage")) {
        return;
    }
    stageChangePending = true;
    LoadStage();
}

bool GameManager::StageChangeUnderWay(const char* request) const {
    if (stageChangePending) {
        platform::log::Info("{} ignored: a stage change is already under way", request);
    }
    return stageChangePending;
}

void GameManager::NextStage() {
    if (StageChangeUnderWay("NextStage")) {
        return;
    }
    // Set before the advertisement, so that presses while it is up are ignored. The stage number
    // moves on in the callback whatever its result, so the callback must come exactly once:
    // without it the flag stays set, and a second call would skip a stage.
    stageChangePending = true;
    platform::Ref<GameManager> self(this);
    AdManager::instance()->ShowInterstitial([self](int) {
        if (!self) {
            return;
        }
        ++self->currentStageNo;
        // Saved before the load, so that the progress is kept even if the game closes during the
        // build.
        UserDataManager::instance()->CurrentStageNo(self->currentStageNo);
        self->LoadStage();
    });
}

void GameManager::RegameStage() {
    if (StageChangeUnderWay("RegameStage")) {
        return;
    }
    stageChangePending = true;
    LoadStage();
}

void GameManager::ChangeSniperState(longshot::SniperState state) {
    sniperState = state;
    if (UIStep_InGame* hud = Hud()) {
        hud->SetSniperUI(state);
    }
}

void GameManager::Shoot() {
    StageController* stage = currentStage.get();
    PlayerController* rifle = stage != nullptr ? stage->PlayerController() : nullptr;
    if (paused || rifle == nullptr || !rifle->ShootEnable() || sniperState != longshot::SniperState::Scope) {
        return;
    }
    Bullet* bullet = BulletManager::instance()->GenerateBullet();
    const platform::Transform& muzzle = rifle->PlayerCamera()->transform();
    // With no bullet to be had there is no sound and no bullet camera, but the rifle still goes
    // through its shot below.
    if (bullet != nullptr) {
        bullet->Initialize(muzzle.position(), muzzle.forward());
        SoundManager::instance()->PlayShot();
    }
    if (bullet != nullptr && targetList.size() == 1) {
        if (const NPCController* target = bullet->CheckHitTarget()) {
            bullet->ActionBullet(true);
            const float turn =
                static_cast<float>(platform::Random::Range(kActionCameraTurnMin, kActionCameraTurnMax + 1));
            // Starts from the target, goes 15 back along the shot and swings that about the
            // vertical. For a level shot and a turn of 30 degrees, the camera stands about 13 back
            // towards the shooter and 7.5 to the side, clear of the bullet's line.
            const platform::Vec3 offset =
                platform::FromEuler({0, turn, 0}) * (-muzzle.forward() * kActionCameraDistance);
            if (actionCamera) {
                platform::Transform& eye = actionCamera->transform();
                eye.SetPosition(target->transform().position() + offset);
                eye.LookAt(bullet->transform().position());
            }
            SetActionCameraActive(true);
            SetTimeScale(true);
            SetActionCameraTarget(&bullet->transform());
            UIManager::instance()->SetUI(GameStep::ActionCamera);
        }
    }
    // Comes last, so that nothing the rifle does on firing can alter the position and direction
    // the bullet has already taken from the camera.
    rifle->Shoot();
}

void GameManager::SetActionCameraActive(bool active) {
    if (actionCamera) {
        actionCamera->sceneObject().SetActive(active);
    }
    if (StageController* stage = currentStage.get();
        stage != nullptr && stage->PlayerController() != nullptr) {
        // The player's camera takes the opposite state, so the view passes from one camera to the
        // other.
        stage->PlayerController()->PlayerCamera()->sceneObject().SetActive(!active);
    }
}

void GameManager::SetActionCameraTarget(platform::Transform* target) {
    CameraFollow* follow = actionCamera ? actionCamera->GetComponent<CameraFollow>() : nullptr;
    if (follow == nullptr) {
        return;
    }
    if (target != nullptr) {
        follow->FollowStart(target);
    } else {
        follow->target = nullptr;
        follow->SetEnabled(false);
    }
}

// Writes every value in both directions, so Clear can call it with false whether or not slow
// motion was on. It leaves the pause's `stopped` flag alone.
void GameManager::SetTimeScale(bool action) {
    platform::Time& time = platform::GameTime();
    time.timeScale = action ? kSlowMotionScale : 1.0f;
    time.fixedDeltaTime = action ? kSlowMotionFixedStep : kNormalFixedStep;
    if (StageController* stage = currentStage.get()) {
        stage->CanMove(!action);
    }
}

// The parameters are taken by value because the coroutine keeps them across the wait; a reference
// could outlive the caller's object.
platform::Routine GameManager::Delay(float time, std::function<void()> action) {
    co_await platform::WaitSeconds(time);
    action();
}

// Runs on this component, so a pending action that captures `this` ends with it.
platform::RoutineHandle GameManager::DelaySelf(float time, std::function<void()> action) {
    return StartRoutine(Delay(time, std::move(action)));
}

void GameManager::ReportDamagedData(const std::string& what) {
    dataError_ = "Game data is damaged: " + what;
    platform::log::Error("{}", dataError_);
    UIManager::instance()->SetUI(GameStep::Loading);
    if (auto* loading = UIManager::instance()->GetUIStep<UIStep_Loading>(GameStep::Loading)) {
        loading->ShowMessage(dataError_);
    }
    // Without a window nobody can read the message, so the run ends with an exit code that a
    // script can check.
    if (platform::Runtime::Get().headless()) {
        platform::Runtime::Get().RequestQuit(kExitDamagedData);
    }
}

}  // namespace longshot
