#pragma once

#include <string_view>

namespace platform {

// The language the player's system is set to, from the environment: the first of LANGUAGE (its
// first entry), LC_ALL, LC_MESSAGES and LANG that names a language ("C" and "POSIX" do not).
// Chinese is told apart by script or region: Hans, CN or SG is Simplified; Hant, TW, HK or MO is
// Traditional; "zh" alone is the generic value.
enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    English,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Vietnamese,
};

SystemLanguage CurrentSystemLanguage();
// Reads one locale value such as "zh_TW.UTF-8", "pt-BR" or "ko_KR.UTF-8@euro".
SystemLanguage ParseSystemLanguage(std::string_view locale);

}  // namespace platform
