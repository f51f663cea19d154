/*
 * Checks which translation the loading label takes for a given system locale. Each case sets LANG,
 * builds a label with a list of entries, runs one frame so the component starts, and compares the
 * resulting text.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/frame/runtime.h"
#include "platform/ui/text.h"
#include "ui/InitLoadingLocalize.h"

namespace longshot {
namespace {

class LoadingLocalizeTest : public ::testing::Test {
  protected:
    // The environment belongs to the whole process, so LANG is cleared here to keep the last
    // locale from reaching later tests.
    ~LoadingLocalizeTest() override { unsetenv("LANG"); }

    // The label's text once the component has started, on a system set to `locale`.
    std::string LabelOn(const char* locale, std::vector<LocalizeInfo> entries) {
        // These variables take precedence over LANG in the usual locale lookup, so a value from
        // the developer's machine could hide the locale under test.
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
            unsetenv(variable);
        }
        setenv("LANG", locale, 1);
        platform::SceneObject* o = runtime.scene().CreateObject("Label");
        auto* label = o->AddComponent<platform::ui::Text>();
        label->text = "laid out";
        // The entries arrive after the component is added but before the frame, so they must not
        // be read until it starts.
        o->AddComponent<InitLoadingLocalize>()->text = std::move(entries);
        runtime.Frame(1.0f / 60.0f);
        return label->text;
    }
    platform::Runtime runtime;
};

const std::vector<LocalizeInfo> kEveryLanguage = {
    {LanguageType::KOR, "로딩 중..."},     {LanguageType::ENG, "Loading..."},
    {LanguageType::FR, "Chargement..."},   {LanguageType::ES, "Cargando..."},
    {LanguageType::DE, "Wird geladen..."}, {LanguageType::ZH_cht, "載入中..."},
    {LanguageType::ZH_chs, "加载中..."},   {LanguageType::RU, "Загрузка..."},
    {LanguageType::JA, "読み込み中..."},   {LanguageType::AR_XA, "جارٍ التحميل..."},
    {LanguageType::VI, "Đang tải..."},
};

TEST_F(LoadingLocalizeTest, TheSystemLanguagePicksTheLabel) {
    struct Case {
        const char* locale;
        const char* text;
    };
    // The region does not matter for Spanish or German, but it does for Chinese: zh takes the
    // ZH_cht entry, zh_CN and zh_SG the ZH_chs one. Languages without a type, such as it_IT, take
    // English.
    for (const Case& c :
         {Case{"ko_KR.UTF-8", "로딩 중..."}, Case{"en_GB.UTF-8", "Loading..."},
          Case{"fr_FR.UTF-8", "Chargement..."}, Case{"es_MX", "Cargando..."},
          Case{"de_CH", "Wird geladen..."}, Case{"zh", "載入中..."}, Case{"zh_CN.UTF-8", "加载中..."},
          Case{"zh_SG", "加载中..."}, Case{"zh_TW.UTF-8", "Loading..."}, Case{"ru_RU", "Загрузка..."},
          Case{"ja_JP.UTF-8", "読み込み中..."}, Case{"ar_SA", "جارٍ التحميل..."}, Case{"vi_VN", "Đang tải..."},
          Case{"it_IT.UTF-8", "Loading..."}, Case{"C", "Loading..."}}) {
        EXPECT_EQ(LabelOn(c.locale, kEveryLanguage), c.text) << c.locale;
    }
}

TEST_F(LoadingLocalizeTest, WithoutAnEntryForTheLanguageTheLabelKeepsItsTextAndTheLastEntryWins) {
    EXPECT_EQ(LabelOn("ko_KR", {}), "laid out");
    EXPECT_EQ(LabelOn("ko_KR", {{LanguageType::FR, "Chargement..."}}), "laid out");
    // Italian falls back to English, but with no English entry in the list the label stays as it
    // was.
    EXPECT_EQ(LabelOn("it_IT", {{LanguageType::FR, "Chargement..."}}), "laid out");
    EXPECT_EQ(
        LabelOn("fr_FR", {{LanguageType::FR, "un"}, {LanguageType::ENG, "x"}, {LanguageType::FR, "deux"}}),
        "deux");
}

}  // namespace
}  // namespace longshot
