#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/GameTypes.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/component.h"
#include "stage/NPCState.h"
#include "stage/RagdollController.h"

namespace longshot {

// One person of a stage, target or civilian. Left alone it idles for a few loops of its idle
// animation, then draws its next activity from its own list (walk somewhere, smoke, dance, ...);
// scenarios walk it to points and are told when it arrives; after the first shot it runs about in
// panic for good; a bullet turns it into a falling ragdoll and reports the kill.
//
// The idle animation raises "IdleEnd" at the end of every loop, and activities that end by
// themselves raise "StateEnd"; both reach the operations of those names here.
class NPCController : public platform::Component {
  public:
    void Initialize();
    // Stage authoring: dresses the person as a kind (material and mesh from NPCManager).
    void SetMaterial(int targetNo, longshot::NPCType npcType, int npcMaterialType, int npcMeshType);
    // False holds the person's agent in place; animation and timers go on.
    void CanMove(bool move);
    // Walks to `destination`; on arrival stands idle and calls `onReached` (none: a normal idle spell).
    void Walk(const platform::Vec3& destination, std::function<void()> onReached);
    // Panic: runs from random point to random point for the rest of the stage.
    void Escape();
    // The person is struck: it becomes a free ragdoll, the struck body is flung along `direction`,
    // and the kill is reported (-1 for a civilian), on every hit, dead or not.
    void OnHitBullet(platform::Rigidbody* rigidbody, const platform::Vec3& direction);
    void AddNPCState(NPCState npcState);
    void IdleEnd();
    void StateEnd();

    int TargetNo() const { return targetNo; }
    bool IsDead() const { return curState == NPCState::Die; }
    longshot::RagdollController* RagdollController() const { return ragdollController.get(); }
    NPCState CurrentState() const { return curState; }

    int32_t targetNo = -1;
    std::vector<NPCState> npcStates;
    platform::Ref<platform::render::SkinnedMeshRenderer> meshRenderer;
    platform::Ref<platform::NavMeshAgent> pathAgent;
    platform::Ref<platform::anim::Animator> animator;
    platform::Ref<longshot::RagdollController> ragdollController;

    static void Fields(platform::FieldTable<NPCController>& t) {
        t.Add("targetNo", &NPCController::targetNo)
            .Add("npcStates", &NPCController::npcStates)
            .Add("meshRenderer", &NPCController::meshRenderer)
            .Add("pathAgent", &NPCController::pathAgent)
            .Add("animator", &NPCController::animator)
            .Add("ragdollController", &NPCController::ragdollController);
    }

  protected:
    void OnCreated() override;
    void OnFrame() override;

  private:
    // Whether the person has the parts and activities it moves with (a damaged template may not).
    bool Complete() const;
    void SetDestination(const platform::Vec3& destination);
    void ReachedDestination();
    void SetTrigger();
    void SetInteger();

    int32_t idleWaitCount = 0;
    bool isAtDestination = true;
    NPCState curState = NPCState::Idle;
    std::function<void()> onReachedCallback;
};

}  // namespace longshot
