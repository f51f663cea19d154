#include "ui/InitLoadingLocalize.h"

#include "platform/log/log.h"
#include "platform/ui/text.h"

namespace longshot {
namespace {

// The language tag that picks the right glyph forms (Han characters differ between Chinese forms
// and Japanese).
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
    return "";
}

}  // namespace

LanguageType InitLoadingLocalize::LanguageOf(platform::SystemLanguage language) {
    using platform::SystemLanguage;
    switch (language) {
        case SystemLanguage::Korean:
            return LanguageType::KOR;
        case SystemLanguage::English:
            return LanguageType::ENG;
        case SystemLanguage::French:
            return LanguageType::FR;
        case SystemLanguage::Spanish:
            return LanguageType::ES;
        case SystemLanguage::German:
            return LanguageType::DE;
        case SystemLanguage::Chinese:
            return LanguageType::ZH_cht;
        case SystemLanguage::ChineseSimplified:
            return LanguageType::ZH_chs;
        case SystemLanguage::Russian:
            return LanguageType::RU;
        case SystemLanguage::Japanese:
            return LanguageType::JA;
        case SystemLanguage::Arabic:
            return LanguageType::AR_XA;
        case SystemLanguage::Vietnamese:
            return LanguageType::VI;
        default:
            return LanguageType::ENG;
    }
}

void InitLoadingLocalize::OnStarted() {
    Apply();
}

void InitLoadingLocalize::Apply() {
    auto* label = GetComponent<platform::ui::Text>();
    if (label == nullptr) {
        platform::log::Error("The loading label '{}' has no text to translate", sceneObject().name());
        return;
    }
    const LanguageType language = LanguageOf(platform::CurrentSystemLanguage());
    for (const LocalizeInfo& entry : text) {
        if (entry.type == language) {
            label->SetText(entry.text);
            label->language = LanguageTag(language);
        }
    }
}

}  // namespace longshot
