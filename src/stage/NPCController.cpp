/*
 * Runs one person as a state machine moved on by animation events, timers, arrivals and outside
 * calls. IdleEnd draws an activity, StateEnd returns to a counted idle spell, and OnFrame turns
 * the agent's end of path into ReachedDestination. These steps share curState, idleWaitCount,
 * isAtDestination and onReachedCallback. curState must be set before SetInteger or SetTrigger,
 * which pass it to the animator. Initialize makes the first draw and ties the ragdoll to the
 * animation.
 */
#include "stage/NPCController.h"

#include <algorithm>
#include <limits>

#include "core/GameManager.h"
#include "platform/frame/random.h"
#include "platform/log/log.h"
#include "stage/NPCManager.h"
#include "stage/StageController.h"

namespace longshot {
namespace {

// Further idle loops never end an idle spell with this count.
constexpr int32_t kMaximumCount = std::numeric_limits<int32_t>::max();
constexpr float kRunSpeed = 2;
constexpr float kHitSpeed = 50;
// Activities that last until a timer ends them, in seconds of game time.
constexpr float kTimedActivityMin = 3;
constexpr float kTimedActivityMax = 10;

// The other activities get no timer: Walk ends on arrival, the rest last until a StateEnd
// operation or an outside call.
bool IsTimedActivity(NPCState state) {
    return state == NPCState::SexyDance || state == NPCState::LeaningAgaintWall ||
           state == NPCState::CrossedArms;
}

// The stage must already be GameManager's current one when people are initialized, because the
// first draw may be Walk.
platform::Vec3 RandomDestination() {
    return GameManager::instance()->CurrentStage()->GetRandomDestination();
}

}  // namespace

void NPCController::OnCreated() {
    RegisterOperation("IdleEnd", [this] { IdleEnd(); });
    RegisterOperation("StateEnd", [this] { StateEnd(); });
}

bool NPCController::Complete() const {
    return pathAgent && animator && ragdollController && !npcStates.empty();
}

void NPCController::Initialize() {
    if (!Complete()) {
        // A damaged template: the person stands where it was placed rather than crash the stage.
        platform::log::Error("The person '{}' has no {}: it stands still", sceneObject().name(),
                             !pathAgent           ? "navigation agent"
                             : !animator          ? "animator"
                             : !ragdollController ? "ragdoll"
                                                  : "activities");
        return;
    }
    // idleWaitCount starts at 0, so this call counts down to -1 and draws the first activity at
    // once.
    IdleEnd();
    ragdollController->SetRagdollKinetic(true);
}

void NPCController::IdleEnd() {
    if (!Complete() || curState == NPCState::Run) {
        return;
    }
    // A count of 2 lets two idle loops pass (1, then 0); the third reaches -1 and draws.
    if (--idleWaitCount >= 0) {
        return;
    }
    idleWaitCount = kMaximumCount;
    curState = npcStates[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(npcStates.size())))];
    SetInteger();
    if (IsTimedActivity(curState)) {
        StartRoutine(GameManager::Delay(platform::Random::Range(kTimedActivityMin, kTimedActivityMax),
                                        [this] { StateEnd(); }));
    } else if (curState == NPCState::Walk) {
        SetTrigger();
        SetDestination(RandomDestination());
    }
}

void NPCController::StateEnd() {
    // The timer from IdleEnd is not cancelled when the person is walked off, runs or is shot, so a
    // late one must not turn that state into Idle.
    if (!Complete() || curState == NPCState::Walk || curState == NPCState::Run || curState == NPCState::Die) {
        return;
    }
    idleWaitCount = platform::Random::Range(1, 7);
    curState = NPCState::Idle;
    SetInteger();
}

void NPCController::Walk(const platform::Vec3& destination, std::function<void()> onReached) {
    if (!Complete()) {
        return;
    }
    onReachedCallback = std::move(onReached);
    curState = NPCState::Walk;
    // Idle loops that still arrive during the walk must not draw another activity.
    idleWaitCount = kMaximumCount;
    SetInteger();
    SetTrigger();
    SetDestination(destination);
}

void NPCController::SetDestination(const platform::Vec3& destination) {
    pathAgent->SetDestination(destination);
    pathAgent->SetEnabled(true);
    pathAgent->SearchPath();
    // Arms the arrival test in OnFrame. The flag starts out true so that nothing counts as an
    // arrival before the first destination.
    isAtDestination = false;
}

void NPCController::OnFrame() {
    if (Complete() && !isAtDestination && pathAgent->reachedEndOfPath()) {
        ReachedDestination();
    }
}

void NPCController::ReachedDestination() {
    if (curState == NPCState::Run) {
        // A run chains its legs here and returns before the callback, so a scenario's arrival step
        // does not fire in panic.
        SetDestination(RandomDestination());
        return;
    }
    // Set before StateEnd, which would return at once if the state were still Walk.
    curState = NPCState::Idle;
    pathAgent->SetEnabled(false);
    isAtDestination = true;
    if (!onReachedCallback) {
        StateEnd();
        return;
    }
    SetInteger();
    // Called from a copy: a callback that walks the person on would otherwise replace itself while it
    // runs. Whatever it stored is cleared on return all the same.
    const std::function<void()> callback = onReachedCallback;
    callback();
    onReachedCallback = nullptr;
}

void NPCController::Escape() {
    if (!Complete() || curState == NPCState::Run || curState == NPCState::Die) {
        return;
    }
    curState = NPCState::Run;
    SetTrigger();
    pathAgent->SetSpeed(kRunSpeed);
    // With the state already Run, this picks the first random goal instead of ending a walk.
    ReachedDestination();
}

void NPCController::OnHitBullet(platform::Rigidbody* rigidbody, const platform::Vec3& direction) {
    curState = NPCState::Die;
    if (!Complete()) {
        GameManager::instance()->OnHitTarget(targetNo);  // a damaged person still counts as struck
        return;
    }
    // Freed before the velocity is set, since kinematic bodies follow the animation.
    ragdollController->SetRagdollKinetic(false);
    pathAgent->SetEnabled(false);
    animator->SetEnabled(false);
    // A zero direction has no way to fling the body; the kill is reported all the same.
    if (rigidbody != nullptr && glm::length(direction) > 0) {
        // The length of direction does not matter: (0, 0, 4) becomes (0, 0, 50).
        rigidbody->SetVelocity(glm::normalize(direction) * kHitSpeed);
    }
    GameManager::instance()->OnHitTarget(targetNo);
}

void NPCController::SetTrigger() {
    if (curState == NPCState::Walk) {
        animator->SetTrigger("Walk");
    } else if (curState == NPCState::Run) {
        animator->SetTrigger("Run");
    }
}

void NPCController::SetInteger() {
    animator->SetInteger("State", static_cast<int>(curState));
}

void NPCController::CanMove(bool move) {
    if (pathAgent) {
        pathAgent->SetStopped(!move);
    }
}

void NPCController::AddNPCState(NPCState npcState) {
    // A second entry would double the activity's chance in IdleEnd's draw.
    if (std::find(npcStates.begin(), npcStates.end(), npcState) == npcStates.end()) {
        npcStates.push_back(npcState);
    }
}

void NPCController::SetMaterial(int targetNoValue, longshot::NPCType npcType, int npcMaterialType,
                                int npcMeshType) {
    // Stored before the renderer test, so a person without a body renderer still reports its
    // number when hit.
    targetNo = targetNoValue;
    const NPCManager* manager = NPCManager::instance();
    if (!meshRenderer) {
        return;
    }
    meshRenderer->material = manager->GetNpcMaterial(npcType, npcMaterialType);
    meshRenderer->sharedMesh = manager->GetNpcMesh(npcMeshType);
}

}  // namespace longshot
