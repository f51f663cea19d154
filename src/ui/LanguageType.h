#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/fields.h"

namespace longshot {

enum class LanguageType {
    KOR = 0,
    ENG = 1,
    FR = 2,
    ES = 3,
    DE = 4,
    ZH_cht = 5,
    ZH_chs = 6,
    RU = 7,
    JA = 8,
    AR_XA = 9,
    VI = 10,
};

// The language tag of each language, which picks the right glyph forms (Han characters differ
// between the Chinese forms and Japanese) and names the language in the settings file: "ko", "en",
// "fr", "es", "de", "zh-Hant", "zh-Hans", "ru", "ja", "ar", "vi".
const char* LanguageTag(LanguageType type);
// The language of a tag, or none for any other text.
std::optional<LanguageType> LanguageOfTag(std::string_view tag);
// Every language the interface's tables carry, in the order of their numbers.
inline constexpr LanguageType kEveryLanguage[] = {
    LanguageType::KOR, LanguageType::ENG,    LanguageType::FR,     LanguageType::ES,
    LanguageType::DE,  LanguageType::ZH_cht, LanguageType::ZH_chs, LanguageType::RU,
    LanguageType::JA,  LanguageType::AR_XA,  LanguageType::VI,
};

// One translation of a label.
struct LocalizeInfo {
    LanguageType type = LanguageType::ENG;
    std::string text;

    static void Fields(platform::FieldTable<LocalizeInfo>& t) {
        t.Add("type", &LocalizeInfo::type).Add("text", &LocalizeInfo::text);
    }
};

}  // namespace longshot
