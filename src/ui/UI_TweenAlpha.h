#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphic.h"

namespace longshot {

// Fades one graphic's alpha up to `maxAlpha` or down to `minAlpha` at `speed` per second of game
// time, then switches itself off. The last step may pass the bound by less than one step; that
// value stays.
class UI_TweenAlpha : public platform::Component {
  public:
    platform::Ref<platform::ui::Graphic> target;
    float minAlpha = 0;
    float maxAlpha = 1;
    float speed = 1;
    bool increase = false;

    void SetMinAlpha();
    void SetMaxAlpha();
    void SetMoveMinAlpha();
    void SetMoveMaxAlpha();

    static void Fields(platform::FieldTable<UI_TweenAlpha>& t) {
        t.Add("target", &UI_TweenAlpha::target)
            .Add("minAlpha", &UI_TweenAlpha::minAlpha)
            .Add("maxAlpha", &UI_TweenAlpha::maxAlpha)
            .Add("speed", &UI_TweenAlpha::speed);
    }

  protected:
    void OnFrame() override;

  private:
    void SetAlpha(float alpha);
};

}  // namespace longshot
