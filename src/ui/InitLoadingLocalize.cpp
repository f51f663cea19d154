/*
 * Swaps a label's text for the entry that matches the interface's language, and maps system
 * languages to the ones the entries use. The start step saves the label's own text and language
 * tag before the first translation overwrites them, and each translation begins from that saved
 * pair. The frame step compares the change count seen at the last translation with the current
 * one, so an unchanged choice costs no rewriting.
 */
#include "ui/InitLoadingLocalize.h"

#include "platform/log/log.h"
#include "platform/ui/text.h"
#include "ui/InterfaceLanguage.h"

namespace longshot {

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
        // System languages without a case above fall back to English.
        default:
            return LanguageType::ENG;
    }
}

void InitLoadingLocalize::OnStarted() {
    auto* label = GetComponent<platform::ui::Text>();
    if (label == nullptr) {
        platform::log::Error("The loading label '{}' has no text to translate", sceneObject().name());
        return;
    }
    laidOutText_ = label->text;
    laidOutLanguage_ = label->language;
    Translate(*label);
}

void InitLoadingLocalize::OnFrame() {
    if (languageChanges_ != InterfaceLanguageChanges()) {
        if (auto* label = GetComponent<platform::ui::Text>()) {
            Translate(*label);
        }
    }
}

void InitLoadingLocalize::Translate(platform::ui::Text& label) {
    // Recorded whether or not an entry matches, so that a language without one isn't looked up
    // again on every frame.
    languageChanges_ = InterfaceLanguageChanges();
    const LanguageType language = InterfaceLanguage();
    // The saved pair goes back first: going from French to a language with no entry would
    // otherwise leave the French text and tag in place.
    label.SetText(laidOutText_);
    label.language = laidOutLanguage_;
    for (const LocalizeInfo& entry : text) {
        if (entry.type == language) {
            label.SetText(entry.text);
            label.language = LanguageTag(language);
        }
    }
}

}  // namespace longshot
