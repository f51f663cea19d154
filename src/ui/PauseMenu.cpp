/*
 * Wires the pause buttons to the game flow and stacks the shown ones in a column. The first
 * button's place and the panel's full height are measured once at creation, and each later layout
 * is computed from them, so repeated hiding and showing doesn't drift.
 */
#include "ui/PauseMenu.h"

#include <iterator>

#include "core/GameManager.h"

namespace longshot {

void PauseMenu::Initialize() {
    resumeButton->onClick.AddListener([] { GameManager::instance()->Resume(); });
    restartButton->onClick.AddListener([] { GameManager::instance()->RestartStage(); });
    quitButton->onClick.AddListener([] { GameManager::instance()->QuitStage(); });
    // The hook is read at the click, so it can be replaced after the buttons are bound.
    settingsButton->onClick.AddListener([this] {
        if (openSettings_) {
            openSettings_();
        }
    });
    // The menu comes up within a frame, before its labels would have started: translated now.
    for (const auto& label : labels) {
        if (label) {
            label->Apply();
        }
    }
}

void PauseMenu::OnCreated() {
    // The layout as the template has it, before any button is hidden.
    firstButtonY_ = resumeButton->GetComponent<platform::ui::RectTransform>()->anchoredPosition.y;
    fullPanelHeight_ = panel->sizeDelta.y;
    // Moves the stored hook out and back in, which sets the Settings button's visibility and the
    // layout from it.
    SetSettingsHook(std::move(openSettings_));
}

void PauseMenu::SetSettingsHook(std::function<void()> openSettings) {
    openSettings_ = std::move(openSettings);
    settingsButton->sceneObject().SetActive(static_cast<bool>(openSettings_));
    Arrange();
}

void PauseMenu::Arrange() {
    // Listed from top to bottom; the length also tells how many pitches the full panel holds.
    const platform::ui::Button* const buttons[] = {resumeButton.get(), settingsButton.get(),
                                                   restartButton.get(), quitButton.get()};
    int shown = 0;
    for (const platform::ui::Button* button : buttons) {
        if (button->sceneObject().activeSelf()) {
            auto* place = button->GetComponent<platform::ui::RectTransform>();
            // The slot number grows only for shown buttons: from 150 with a pitch of 100 and
            // Settings hidden, the places are 150, 50 and -50, and the panel loses 100.
            place->anchoredPosition.y = firstButtonY_ - buttonPitch * static_cast<float>(shown++);
        }
    }
    panel->sizeDelta.y = fullPanelHeight_ - buttonPitch * static_cast<float>(std::size(buttons) - shown);
}

void PauseMenu::Show(bool shown) {
    sceneObject().SetActive(shown);
}

}  // namespace longshot
