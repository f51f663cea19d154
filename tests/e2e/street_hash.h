#pragma once

#include <cstdint>

#include "platform/math/fnv_hash.h"
#include "stage/StageController.h"

namespace longshot::testing_support {

// The stage's people as they are: every body part's pose and each person's activity.
inline uint64_t StreetHash(const StageController& stage) {
    platform::FnvHash hash;
    for (const auto& npc : stage.npcControllers) {
        hash.Add(npc->CurrentState());
        for (const auto& body : npc->RagdollController()->ragdollRigidbodys) {
            hash.Add(body->transform().position());
            hash.Add(body->transform().rotation());
        }
    }
    return hash.value();
}

}  // namespace longshot::testing_support
