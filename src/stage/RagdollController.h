#pragma once

#include <vector>

#include "core/GameTypes.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"

namespace longshot {

// The physics bodies of a person's or a display figure's ragdoll, one per body part at the index of
// that part's value. Kinematic bodies follow the animation; free ones fall. Items carried on a part
// are children of that part's body object.
class RagdollController : public platform::Component {
  public:
    // That part's body; none when the template left it out.
    platform::Rigidbody* GetRagdollRigidbody(BodyPart bodyPart) const;
    // The part of one of this ragdoll's bodies; Hip for any other body.
    BodyPart GetRagdollBodyPart(const platform::Rigidbody* body) const;
    void SetRagdollKinetic(bool enable);
    // Stops every body: no linear and no angular motion.
    void InitVelocity();

    std::vector<platform::Ref<platform::Rigidbody>> ragdollRigidbodys;

    static void Fields(platform::FieldTable<RagdollController>& t) {
        t.Add("ragdollRigidbodys", &RagdollController::ragdollRigidbodys);
    }

  protected:
    void OnCreated() override;
};

}  // namespace longshot
