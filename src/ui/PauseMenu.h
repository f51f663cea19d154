#pragma once

#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "ui/InitLoadingLocalize.h"

namespace longshot {

// The pause menu over a stage in play: a dimmed overlay on a canvas of its own, above the game's
// screens, with its title and the Resume, Settings, Restart stage and Quit buttons, whose labels
// speak the system's language. GameManager shows it when it pauses and hides it when it resumes;
// the buttons call back into the flow. Settings opens what the settings hook names, and is hidden
// while there is none: the buttons below it close up and the panel shrinks by `buttonPitch` (the
// distance between two buttons' centres).
class PauseMenu : public platform::Component {
  public:
    // Binds the buttons and translates the labels; once, when the interface loads.
    void Initialize();
    void Show(bool shown);
    bool shown() const { return sceneObject().activeSelf(); }
    // What Settings opens; none hides the button.
    void SetSettingsHook(std::function<void()> openSettings);

    platform::Ref<platform::ui::Button> resumeButton;
    platform::Ref<platform::ui::Button> settingsButton;
    platform::Ref<platform::ui::Button> restartButton;
    platform::Ref<platform::ui::Button> quitButton;
    std::vector<platform::Ref<InitLoadingLocalize>> labels;
    platform::Ref<platform::ui::RectTransform> panel;
    float buttonPitch = 100;

    static void Fields(platform::FieldTable<PauseMenu>& t) {
        t.Add("resumeButton", &PauseMenu::resumeButton)
            .Add("settingsButton", &PauseMenu::settingsButton)
            .Add("restartButton", &PauseMenu::restartButton)
            .Add("quitButton", &PauseMenu::quitButton)
            .Add("labels", &PauseMenu::labels)
            .Add("panel", &PauseMenu::panel)
            .Add("buttonPitch", &PauseMenu::buttonPitch);
    }

  protected:
    void OnCreated() override;

  private:
    // Stacks the shown buttons from the first one's place down and fits the panel to them.
    void Arrange();

    std::function<void()> openSettings_;
    float firstButtonY_ = 0;     // the first button's place, as laid out
    float fullPanelHeight_ = 0;  // the panel's height with every button shown
};

}  // namespace longshot
