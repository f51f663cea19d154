#include "e2e/soak.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace longshot::testing_support {
namespace {

// The game thread's heap at a result moves by up to 1.4 MiB either way with what is still falling,
// bursting or on screen then (500 stages measured); a leak of what a stage loads (its objects,
// meshes, navigation mesh, bodies: hundreds of KiB) would pass 3 MiB within the twenty stages.
constexpr int64_t kHeapAllowanceKiB = 3 * 1024;
// Resident memory also holds the GL driver's compiled shader variants, made the first time a new
// combination of state is drawn (the first failed result, say): it rose 4.6 MiB between stages 10
// and 20 in the runs measured, then stayed within 1.5 MiB for 480 stages.
constexpr int64_t kResidentAllowanceKiB = 12 * 1024;
// Strike effects are pooled: the pool grows to the most that were ever bursting at once, which a
// later stage's flurry of hits can still raise by one or two.
constexpr int64_t kEffectAllowance = 2;

// A stage played again on the table's tenth row, as stage 10 was, after at least one more round:
// by then every stage has been loaded, drawn and left, so whatever the run holds more than at stage
// 10 is left over from the stages between. A short form of bench/autoplay_soak.cpp's 500 stages.
TEST(Soak, ThirtyStagesInOneRunHoldNoMoreThanTheFirstTen) {
    std::vector<SoakSample> samples;
    std::string error;
    // Drawn once a second of game time, as the benchmark draws: the texture cache frees a picture
    // after 120 draws without it, so what it holds at a result is the screens of the last two minutes.
    ASSERT_TRUE(RunSoak(
        {.stages = 30}, [&](const SoakSample& s) { samples.push_back(s); }, error))
        << error;
    ASSERT_EQ(samples.size(), 30u);
    // The marksman may fail a stage now and then and play it again; a round still comes twice.
    const SoakSample* ten = LastOfTenthRow(samples, 10);
    const SoakSample* later = LastOfTenthRow(samples, std::numeric_limits<int>::max());
    ASSERT_NE(ten, nullptr);
    ASSERT_GT(later->stage, 10) << "no stage of the tenth row was cleared after stage 10";
    for (const CensusFigure& figure : CensusFigures()) {
        const int64_t more = later->census.*figure.value - ten->census.*figure.value;
        const std::string_view name = figure.name;
        const std::string context = std::string(name) + ": " + std::to_string(ten->census.*figure.value) +
                                    " at stage 10, " + std::to_string(later->census.*figure.value) +
                                    " at stage " + std::to_string(later->stage);
        if (name == "residentKiB" || name == "heapKiB") {
#ifndef __SANITIZE_ADDRESS__
            // The sanitizer holds freed memory in quarantine and keeps its own records: its figures
            // grow whatever the game does, and its leak check stands in for this one.
            EXPECT_LE(more, name == "heapKiB" ? kHeapAllowanceKiB : kResidentAllowanceKiB) << context;
#endif
        } else if (name == "effects") {
            EXPECT_LE(more, kEffectAllowance) << context;
        } else if (name != "idleBullets" && name != "idleEffects") {
            // How many are idle at a result depends only on what is still flying or bursting then.
            EXPECT_LE(more, 0) << context;
        }
    }
}

}  // namespace
}  // namespace longshot::testing_support
