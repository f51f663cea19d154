#pragma once

#include <cstdint>
#include <cstring>

#include "stage/StageController.h"

namespace longshot::testing_support {

// FNV-1a over the bytes of every value given.
class Hash {
  public:
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash_ = (hash_ ^ b) * 1099511628211ull;
        }
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 1469598103934665603ull;
};

// The stage's people as they are: every body part's pose and each person's activity.
inline uint64_t StreetHash(const StageController& stage) {
    Hash hash;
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
