/*
 * Checks that a run can be repeated: the same seed gives the same street, and a replayed recording
 * gives the same run. Streets are compared through StreetHash, and whole runs through a RunTrace
 * gathered from the event file and the game manager while the game is still up. Games run one
 * after another, because the state they are read from is reached through one global instance.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "e2e/harness.h"
#include "e2e/street_hash.h"
#include "platform/net/reachability.h"
#include "stage/StageController.h"

namespace longshot::testing_support {
namespace {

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
    // The expectation above does not end the function, so a missing stage is recorded as a failure
    // and gives 0 instead of a null dereference.
    return stage ? StreetHash(*stage) : 0;
}

// What a run leaves behind: its events without their clock times, the street, and the outcome.
struct RunTrace {
    std::vector<nlohmann::json> events;
    uint64_t street = 0;
    bool cleared = false;
    int stage = 0;
    bool operator==(const RunTrace&) const = default;
};

// Needs the harness alive: it reads the event file in its user folder and the current GameManager.
RunTrace Trace(Harness& game) {
    RunTrace trace;
    std::ifstream in(game.userDir() / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        // Clock times differ between two otherwise equal runs, so they must go before events are
        // compared.
        event.erase("time");
        trace.events.push_back(std::move(event));
    }
    const GameManager& gm = *GameManager::instance();
    trace.street = gm.CurrentStage() ? StreetHash(*gm.CurrentStage()) : 0;
    trace.cleared = gm.gameResult;
    trace.stage = gm.CurrentStageNo();
    return trace;
}

TEST(Determinism, OneSeedGivesTheSameStreetTwice) {
    platform::net::OverrideReachable(true);
    const uint64_t first = PeopleAfterAMinute(7);
    EXPECT_EQ(PeopleAfterAMinute(7), first);
    EXPECT_NE(PeopleAfterAMinute(8), first);  // the hash sees what the seed changes
    platform::net::OverrideReachable(std::nullopt);
}

TEST(Determinism, ARecordedAutoplayRunReplaysTheSameEventsStreetAndOutcome) {
    platform::net::OverrideReachable(true);
    const std::filesystem::path recording =
        std::filesystem::temp_directory_path() / ("longshot-replay-" + std::to_string(::getpid()) + ".jsonl");
    // Declared outside the block so that it outlives the first game, which has to be gone before
    // the recording is replayed.
    RunTrace played;
    {
        Harness::Options options;
        options.seed = 5;
        options.autoplay = AutoplayOptions{.mode = AutoplayMode::Clear, .stages = 1, .report = {}, .seed = 5};
        options.record = recording;
        Harness game(options);
        ASSERT_TRUE(game.booted());
        ASSERT_TRUE(game.StepUntil([&] { return game.runtime().quitRequested(); }, 60 * 120));
        played = Trace(game);
    }
    // The seed stays at its default of 1 although the recorded run used 5, and no autoplay is set,
    // so a match has to come from the recording.
    Harness::Options options;
    options.replay = recording;
    Harness game(options);
    ASSERT_TRUE(game.booted());
    ASSERT_TRUE(game.StepUntil([&] { return game.app().Finished(); }, 60 * 120));
    const RunTrace replayed = Trace(game);
    std::filesystem::remove(recording);
    platform::net::OverrideReachable(std::nullopt);

    // Without this, two runs that failed in the same way would also pass the comparisons below.
    EXPECT_TRUE(played.cleared);
    EXPECT_GE(played.events.size(), 4u);  // activation, then the stage's lobby, play and result
    EXPECT_EQ(replayed.events, played.events);
    EXPECT_EQ(replayed.street, played.street);
    EXPECT_EQ(replayed.cleared, played.cleared);
    EXPECT_EQ(replayed.stage, played.stage);
}

}  // namespace
}  // namespace longshot::testing_support
