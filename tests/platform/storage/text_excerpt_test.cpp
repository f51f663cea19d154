#include "platform/storage/text_excerpt.h"

#include <gtest/gtest.h>

namespace platform::storage {
namespace {

TEST(Excerpt, QuotesShortTextWholeAndCutsLongTextOnACharacterWithItsLength) {
    struct Case {
        std::string text;
        size_t max;
        std::string excerpt;
    };
    const std::vector<Case> cases = {
        {"12.5", 40, "12.5"},
        {"", 40, ""},
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef\u2026 (7 bytes in all)"},
        {"한국어로", 2, "한국\u2026 (12 bytes in all)"},  // three bytes a character, never split
        {"a\nb\tc\x01", 40, "a\\nb\\tc\\x01"},            // one line, whatever the cell holds
        {"\xE2\x82", 40, "\xE2\x82"},                     // a cut-off sequence at the end stays whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Excerpt(c.text, c.max), c.excerpt) << c.text;
    }
}

TEST(Excerpt, AFewMegabytesMakeAShortLine) {
    const std::string cell(3 << 20, 'x');
    const std::string excerpt = Excerpt(cell);
    EXPECT_LT(excerpt.size(), 80u);
    EXPECT_NE(excerpt.find("3145728 bytes"), std::string::npos);
}

}  // namespace
}  // namespace platform::storage
