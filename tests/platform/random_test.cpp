/*
 * Checks the bounds of Random::Range, that setting a seed again replays the same values, and that
 * a new Runtime starts from the same sequence as the one before it. Draw supplies the sequences
 * that are compared.
 */
#include "platform/frame/random.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/frame/runtime.h"

namespace platform {
namespace {

std::vector<float> Draw() {
    std::vector<float> values;
    for (int i = 0; i < 10; ++i) {
        // Each value adds a float draw to an integer draw, so a difference in either kind shows.
        values.push_back(Random::Range(0.0f, 100.0f) + static_cast<float>(Random::Range(0, 1000)));
    }
    return values;
}

TEST(Random, IntRangeExcludesTheUpperBoundAndFloatRangeIncludesBoth) {
    Runtime run;
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(Random::Range(3, 3), 3);

    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // A range of equal bounds gives that value: both ends are possible.
    EXPECT_EQ(Random::Range(4.5f, 4.5f), 4.5f);
}

TEST(Random, SeededRunsReplay) {
    Runtime run;
    Random::Seed(42);
    const auto first = Draw();
    Random::Seed(42);
    EXPECT_EQ(Draw(), first);
    Random::Seed(43);
    EXPECT_NE(Draw(), first);
}

TEST(Random, EachRunStartsFromTheSameSeedWhateverRanBefore) {
    std::vector<float> first;
    {
        // This run has to end with the block, before the next Runtime is made.
        Runtime run;
        first = Draw();
    }
    Runtime next;
    EXPECT_EQ(Draw(), first);
}

}  // namespace
}  // namespace platform
