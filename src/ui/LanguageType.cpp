/*
 * Maps languages to tags with one switch, and tags back by trying that switch on each listed
 * language, so both directions share one table.
 */
#include "ui/LanguageType.h"

namespace longshot {

const char* LanguageTag(LanguageType type) {
    switch (type) {
        case LanguageType::KOR:
            return "ko";
        case LanguageType::ENG:
            return "en";
        case LanguageType::FR:
            return "fr";
        case LanguageType::ES:
            return "es";
        case LanguageType::DE:
            return "de";
        case LanguageType::ZH_cht:
            return "zh-Hant";
        case LanguageType::ZH_chs:
            return "zh-Hans";
        case LanguageType::RU:
            return "ru";
        case LanguageType::JA:
            return "ja";
        case LanguageType::AR_XA:
            return "ar";
        case LanguageType::VI:
            return "vi";
    }
    // Reached only by a value that is none of the enumerators, such as a number cast to the type.
    return "";
}

std::optional<LanguageType> LanguageOfTag(std::string_view tag) {
    for (LanguageType type : kEveryLanguage) {
        // The comparison is exact, case included: "zh-Hant" matches, while "zh-hant" and "zh" give
        // none.
        if (tag == LanguageTag(type)) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace longshot
