#pragma once

#include <string>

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

// One translation of a label.
struct LocalizeInfo {
    LanguageType type = LanguageType::ENG;
    std::string text;

    static void Fields(platform::FieldTable<LocalizeInfo>& t) {
        t.Add("type", &LocalizeInfo::type).Add("text", &LocalizeInfo::text);
    }
};

}  // namespace longshot
