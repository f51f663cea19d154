#pragma once

#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/LanguageType.h"

namespace longshot {

// The settings screen: sliders for the aim sensitivities and the volumes (each showing its value in
// the text "Value" beside it), toggles (buttons whose "Label" says on or off), steppers for the frame-rate
// cap and the language (an object with the buttons "Prev" and "Next" and the text "Value") and a
// Back button. Every change goes into the running game's settings and takes effect at once; Back
// or Escape closes the screen. Texts that change with a value are looked up in the tables below for
// the interface's language.
class SettingsScreen : public platform::Component {
  public:
    platform::Ref<platform::ui::Slider> crosshairSensitivity;
    platform::Ref<platform::ui::Slider> scopeSensitivity;
    platform::Ref<platform::ui::Button> scopeFollowsFieldOfView;
    platform::Ref<platform::ui::Button> invertVerticalAim;
    platform::Ref<platform::ui::Slider> masterVolume;
    platform::Ref<platform::ui::Slider> effectsVolume;
    platform::Ref<platform::ui::Slider> ambienceVolume;
    platform::Ref<platform::ui::Slider> interfaceVolume;
    platform::Ref<platform::ui::Button> fullscreen;
    platform::Ref<platform::SceneObject> frameRateCap;
    platform::Ref<platform::ui::Button> verticalSync;
    platform::Ref<platform::SceneObject> language;
    platform::Ref<platform::ui::Button> backButton;
    std::vector<LocalizeInfo> onText;
    std::vector<LocalizeInfo> offText;             // a toggle's, and the frame-rate cap's
    std::vector<LocalizeInfo> systemLanguageText;  // the language stepper's "system default"
    std::vector<LocalizeInfo> languageNames;       // each language in its own words

    static void Fields(platform::FieldTable<SettingsScreen>& t) {
        t.Add("crosshairSensitivity", &SettingsScreen::crosshairSensitivity)
            .Add("scopeSensitivity", &SettingsScreen::scopeSensitivity)
            .Add("scopeFollowsFieldOfView", &SettingsScreen::scopeFollowsFieldOfView)
            .Add("invertVerticalAim", &SettingsScreen::invertVerticalAim)
            .Add("masterVolume", &SettingsScreen::masterVolume)
            .Add("effectsVolume", &SettingsScreen::effectsVolume)
            .Add("ambienceVolume", &SettingsScreen::ambienceVolume)
            .Add("interfaceVolume", &SettingsScreen::interfaceVolume)
            .Add("fullscreen", &SettingsScreen::fullscreen)
            .Add("frameRateCap", &SettingsScreen::frameRateCap)
            .Add("verticalSync", &SettingsScreen::verticalSync)
            .Add("language", &SettingsScreen::language)
            .Add("backButton", &SettingsScreen::backButton)
            .Add("onText", &SettingsScreen::onText)
            .Add("offText", &SettingsScreen::offText)
            .Add("systemLanguageText", &SettingsScreen::systemLanguageText)
            .Add("languageNames", &SettingsScreen::languageNames);
    }

    // Shows the screen with the current settings; `onClosed` is called once when it closes.
    void Show(std::function<void()> onClosed);
    void Close();
    bool shown() const;

  protected:
    // Escape closes the screen; the values' texts follow a change of the interface's language.
    void OnFrame() override;

  private:
    void Bind();
    // Shows every control's value as the settings have it.
    void Refresh();
    // Puts a change into effect and shows it.
    void Changed();

    std::function<void()> onClosed_;
    bool bound_ = false;
    int languageChanges_ = 0;  // as the values' texts were last written
};

}  // namespace longshot
