#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/system_language.h"
#include "ui/LanguageType.h"

namespace longshot {

// Sets the text on its object to the translation for the system's language when it starts. The
// last entry of that language wins; without one the label keeps the text laid out in the scene.
class InitLoadingLocalize : public platform::Component {
  public:
    std::vector<LocalizeInfo> text;

    static LanguageType LanguageOf(platform::SystemLanguage language);
    // Sets the translation now (a screen that comes up within a frame calls it before it shows).
    void Apply();

    static void Fields(platform::FieldTable<InitLoadingLocalize>& t) {
        t.Add("text", &InitLoadingLocalize::text);
    }

  protected:
    void OnStarted() override;
};

}  // namespace longshot
