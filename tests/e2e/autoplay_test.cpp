/*
 * Plays whole stages with a scripted marksman and checks the records it leaves, then checks how
 * such records are written as JSON. The first two tests go through Play, which boots a headless
 * game, attaches the marksman, steps frames until the game asks to quit and hands back the
 * records. The report test needs no game: it builds two records by hand and parses the text made
 * from them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "autoplay/Marksman.h"
#include "e2e/game_test.h"

namespace longshot::testing_support {
namespace {

// Plays `stages` stages from a fresh save with the marksman in `mode`; the records of what happened.
std::vector<StageRecord> Play(AutoplayMode mode, uint64_t seed, int stages) {
    platform::net::OverrideReachable(true);
    Harness::Options options;
    options.seed = seed;
    Harness game(options);
    EXPECT_TRUE(game.booted());
    AutoplayOptions autoplay;
    autoplay.mode = mode;
    autoplay.stages = stages;
    autoplay.seed = seed;
    Marksman marksman(autoplay);
    // Attached before the first frame is stepped, so the marksman is there from the start of the
    // first stage.
    marksman.Attach(game.runtime());
    // The longest stage lasts 150 s; every stage gets its time limit and its screens.
    game.StepUntil([&] { return game.runtime().quitRequested(); }, stages * 60 * 200);
    platform::net::OverrideReachable(std::nullopt);
    // Running into the frame limit is not reported here; the callers see it as a wrong number of
    // records.
    return marksman.records();
}

TEST(Autoplay, ClearsEveryStageWithinItsTimeForThreeSeeds) {
    for (const uint64_t seed : {1u, 2u, 3u}) {
        const std::vector<StageRecord> records = Play(AutoplayMode::Clear, seed, 10);
        // An assertion, because a run with missing records has nothing worth checking one by one.
        ASSERT_EQ(records.size(), 10u) << "seed " << seed;
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].stage, static_cast<int>(i) + 1) << "seed " << seed;
            EXPECT_TRUE(records[i].cleared) << "seed " << seed << ", stage " << records[i].stage << ": "
                                            << records[i].reason.value_or("");
            EXPECT_GT(records[i].timeLeft, 0) << "seed " << seed;
            EXPECT_GE(records[i].shots, 1);
        }
    }
}

TEST(Autoplay, ACivilianShotFailsTheStageAndNeverFiringRunsOutOfTime) {
    const std::pair<AutoplayMode, const char*> cases[] = {{AutoplayMode::Civilian, "CIVILIAN KILLED"},
                                                          {AutoplayMode::Idle, "TIME OVER"}};
    for (const auto& [mode, reason] : cases) {
        // A failed stage is played again, so asking for two stages gives two attempts at stage 1.
        const std::vector<StageRecord> records = Play(mode, 1, 2);
        ASSERT_EQ(records.size(), 2u) << reason;
        for (const StageRecord& record : records) {
            EXPECT_EQ(record.stage, 1) << reason;  // RETRY replays the failed stage
            EXPECT_FALSE(record.cleared);
            EXPECT_EQ(record.reason.value_or(""), reason);
        }
        EXPECT_EQ(records[0].shots, mode == AutoplayMode::Idle ? 0 : 1);
    }
}

TEST(AutoplayReport, WritesOneRecordPerStageWithNullReasonForAClear) {
    StageRecord cleared;
    cleared.stage = 3;
    cleared.cleared = true;
    cleared.shots = 2;
    cleared.timeLeft = 41.256f;
    cleared.seed = 7;
    // Copies the seed 7 too, which the last check reads back.
    StageRecord failed = cleared;
    failed.stage = 4;
    failed.cleared = false;
    failed.reason = "TIME OVER";
    failed.shots = 0;
    failed.timeLeft = -0.01f;  // the clock's last frame overshoots
    const nlohmann::json report = nlohmann::json::parse(AutoplayReportJson({cleared, failed}));
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0]["stage"], 3);
    EXPECT_EQ(report[0]["result"], "clear");
    EXPECT_TRUE(report[0]["reason"].is_null());
    EXPECT_DOUBLE_EQ(report[0]["timeLeft"].get<double>(), 41.26);
    EXPECT_EQ(report[1]["result"], "failed");
    EXPECT_EQ(report[1]["reason"], "TIME OVER");
    // Rounding to two decimals would leave -0.01, so 0.0 shows that negative time is reported as
    // zero.
    EXPECT_DOUBLE_EQ(report[1]["timeLeft"].get<double>(), 0.0);
    EXPECT_EQ(report[1]["seed"], 7);
}

}  // namespace
}  // namespace longshot::testing_support
