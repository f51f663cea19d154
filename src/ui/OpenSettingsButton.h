#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"

namespace longshot {

// Opens the settings screen when the button on its object is clicked.
class OpenSettingsButton : public platform::Component {
  public:
    static void Fields(platform::FieldTable<OpenSettingsButton>&) {}

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    platform::ui::ClickEvent::ListenerId listener_ = 0;
};

}  // namespace longshot
