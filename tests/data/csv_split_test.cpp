#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "data/CSVReader.h"

// The hand-written splits must give exactly what the regular expressions give, split the way a
// regex split does: the pieces between the matches, the last piece always included.
namespace longshot {
namespace {

std::vector<std::string> RegexSplit(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> pieces;
    auto last = text.cbegin();
    for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
        pieces.emplace_back(last, (*match)[0].first);
        last = (*match)[0].second;
    }
    pieces.emplace_back(last, text.cend());
    return pieces;
}

std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

TEST(CSVSplit, MatchesTheRegularExpressionsOnGeneratedLines) {
    const std::regex lineSplit(std::string(CSVReader::LINE_SPLIT_RE), std::regex::ECMAScript);
    const std::regex fieldSplit(std::string(CSVReader::SPLIT_RE), std::regex::ECMAScript);
    std::mt19937 random(7);
    const std::string alphabet = ",,\"\"\r\n\\na1 ";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 16);
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            text += alphabet[pick(random)];
        }
        ASSERT_EQ(Strings(CSVReader::SplitLines(text)), RegexSplit(text, lineSplit)) << text;
        ASSERT_EQ(Strings(CSVReader::SplitFields(text)), RegexSplit(text, fieldSplit)) << text;
    }
}

}  // namespace
}  // namespace longshot
