#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/system_language.h"
#include "platform/ui/text.h"
#include "ui/LanguageType.h"

namespace longshot {

// Sets the text on its object to the translation for the interface's language (the player's
// choice, else the system's) when it starts, and again whenever the choice changes while it is
// shown. The last entry of that language wins; without one the label shows the text laid out in
// the scene.
class InitLoadingLocalize : public platform::Component {
  public:
    std::vector<LocalizeInfo> text;

    static LanguageType LanguageOf(platform::SystemLanguage language);

    static void Fields(platform::FieldTable<InitLoadingLocalize>& t) {
        t.Add("text", &InitLoadingLocalize::text);
    }

  protected:
    void OnStarted() override;
    void OnFrame() override;

  private:
    void Translate(platform::ui::Text& label);

    std::string laidOutText_;
    std::string laidOutLanguage_;
    int languageChanges_ = 0;
};

}  // namespace longshot
