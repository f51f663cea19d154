#include <gtest/gtest.h>

#include <cstring>

#include "core/GameManager.h"
#include "e2e/harness.h"
#include "platform/net/reachability.h"
#include "stage/StageController.h"

namespace longshot::testing_support {
namespace {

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

// The stage's people after a minute of game time from boot: every body part's pose and each
// person's activity.
uint64_t PeopleAfterAMinute(uint64_t seed) {
    Harness::Options options;
    options.seed = seed;
    Harness game(options);
    EXPECT_TRUE(game.booted());
    game.StepSeconds(60);
    const StageController* stage = GameManager::instance()->CurrentStage();
    EXPECT_NE(stage, nullptr);
    Hash hash;
    for (const auto& npc : stage->npcControllers) {
        hash.Add(npc->CurrentState());
        for (const auto& body : npc->RagdollController()->ragdollRigidbodys) {
            hash.Add(body->transform().position());
            hash.Add(body->transform().rotation());
        }
    }
    return hash.value();
}

TEST(Determinism, OneSeedGivesTheSameStreetTwice) {
    platform::net::OverrideReachable(true);
    const uint64_t first = PeopleAfterAMinute(7);
    EXPECT_EQ(PeopleAfterAMinute(7), first);
    EXPECT_NE(PeopleAfterAMinute(8), first);  // the hash sees what the seed changes
    platform::net::OverrideReachable(std::nullopt);
}

}  // namespace
}  // namespace longshot::testing_support
