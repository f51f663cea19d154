/*
 * Ties the click of the button on the same object to the settings manager, from creation until
 * destruction.
 */
#include "ui/OpenSettingsButton.h"

#include "core/SettingsManager.h"
#include "platform/log/log.h"

namespace longshot {

void OpenSettingsButton::OnCreated() {
    auto* button = GetComponent<platform::ui::Button>();
    if (button == nullptr) {
        platform::log::Error("'{}' opens the settings but has no button", sceneObject().name());
        return;
    }
    // The manager is looked up at each click, not when the listener is added.
    listener_ = button->onClick.AddListener([] { SettingsManager::instance()->Open({}); });
}

void OpenSettingsButton::OnDestroyed() {
    // An id of 0 means that no listener was added.
    if (auto* button = GetComponent<platform::ui::Button>(); button != nullptr && listener_ != 0) {
        button->onClick.RemoveListener(listener_);
    }
}

}  // namespace longshot
