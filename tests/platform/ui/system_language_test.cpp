/*
 * Checks how locale strings, and the environment variables that hold them, resolve to a language.
 * The parser is tested on plain strings, while the lookup reads the real process environment. Each
 * row there sets or unsets all four variables, so none depends on the row before.
 */
#include "platform/ui/system_language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(SystemLanguageTest, LocaleValuesNameTheirLanguage) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Region and encoding do not matter for German (de_AT), but for Chinese the region or script
    // picks the variant: CN, SG and Hans are simplified, TW, HK and Hant traditional, and a bare
    // zh stays undecided.
    for (const Case& c :
         {Case{"ko_KR.UTF-8", SystemLanguage::Korean}, Case{"en_US", SystemLanguage::English},
          Case{"fr", SystemLanguage::French}, Case{"de_AT.UTF-8@euro", SystemLanguage::German},
          Case{"it_IT.UTF-8", SystemLanguage::Italian}, Case{"zh", SystemLanguage::Chinese},
          Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
          Case{"zh_SG", SystemLanguage::ChineseSimplified},
          Case{"zh-Hans", SystemLanguage::ChineseSimplified},
          Case{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
          Case{"zh_HK", SystemLanguage::ChineseTraditional},
          Case{"zh-Hant-TW", SystemLanguage::ChineseTraditional}, Case{"ar_EG.UTF-8", SystemLanguage::Arabic},
          Case{"vi_VN", SystemLanguage::Vietnamese}, Case{"xx_YY", SystemLanguage::Unknown}}) {
        EXPECT_EQ(ParseSystemLanguage(c.locale), c.language) << c.locale;
    }
}

TEST(SystemLanguageTest, TheFirstVariableThatNamesALanguageDecides) {
    struct Variables {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        SystemLanguage expected;
    };
    // The first row takes the head of the list "ja:en" ahead of LC_ALL. In the second, an empty
    // value and "C" name no language, so LC_MESSAGES decides before LANG.
    for (const Variables& v : {Variables{"ja:en", "fr_FR", nullptr, "de_DE", SystemLanguage::Japanese},
                               Variables{"", "C", "ru_RU.UTF-8", "de_DE", SystemLanguage::Russian},
                               Variables{nullptr, nullptr, nullptr, "es_ES.UTF-8", SystemLanguage::Spanish},
                               Variables{nullptr, "POSIX", nullptr, "C.UTF-8", SystemLanguage::Unknown}}) {
        const std::pair<const char*, const char*> settings[] = {
            {"LANGUAGE", v.language}, {"LC_ALL", v.all}, {"LC_MESSAGES", v.messages}, {"LANG", v.lang}};
        for (const auto& [name, value] : settings) {
            // A null stands for an unset variable, which differs from an empty one; the 1 lets
            // setenv replace a value that is already there.
            value != nullptr ? setenv(name, value, 1) : unsetenv(name);
        }
        EXPECT_EQ(CurrentSystemLanguage(), v.expected);
    }
}

}  // namespace
}  // namespace platform
