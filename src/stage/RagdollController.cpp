/*
 * Maps body parts to physics bodies by list position and switches or stops the bodies as a group,
 * passing over gaps in the list.
 */
#include "stage/RagdollController.h"

#include "platform/log/log.h"

namespace longshot {

void RagdollController::OnCreated() {
    // A wrong count is logged and the list kept as it is; the lookups below cope with a short one.
    if (ragdollRigidbodys.size() != kBodyPartCount) {
        platform::log::Error("The ragdoll of '{}' has {} bodies, not one for each of the {} body parts",
                             sceneObject().name(), ragdollRigidbodys.size(), kBodyPartCount);
    }
}

platform::Rigidbody* RagdollController::GetRagdollRigidbody(BodyPart bodyPart) const {
    const auto index = static_cast<size_t>(bodyPart);
    // Null both for a part beyond the list and for an empty entry, so callers must test the
    // result.
    return index < ragdollRigidbodys.size() ? ragdollRigidbodys[index].get() : nullptr;
}

BodyPart RagdollController::GetRagdollBodyPart(const platform::Rigidbody* body) const {
    for (size_t i = 0; i < ragdollRigidbodys.size(); ++i) {
        if (ragdollRigidbodys[i].get() == body) {
            return static_cast<BodyPart>(i);
        }
    }
    return BodyPart::Hip;
}

void RagdollController::SetRagdollKinetic(bool enable) {
    for (const auto& body : ragdollRigidbodys) {
        if (body) {
            body->SetKinematic(enable);
        }
    }
}

void RagdollController::InitVelocity() {
    for (const auto& body : ragdollRigidbodys) {
        if (body) {
            body->SetVelocity(platform::Vec3(0));
            body->SetAngularVelocity(platform::Vec3(0));
        }
    }
}

}  // namespace longshot
