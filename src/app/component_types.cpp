#include "app/game_app.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/scene/template.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/InitLoadingLocalize.h"
#include "ui/TweenPosition.h"
#include "ui/TweenRotation.h"
#include "ui/TweenScale.h"
#include "ui/UI_PointerEventHandler.h"
#include "ui/UI_TweenAlpha.h"
#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"

namespace longshot {

void RegisterComponentTypes() {
    auto& registry = platform::ComponentRegistry::Get();
    // Interface toolkit and animation
    registry.Add<platform::ui::Canvas>("Canvas");
    registry.Add<platform::ui::RectTransform>("RectTransform");
    registry.Add<platform::ui::Graphic>("Graphic");
    registry.Add<platform::ui::Image>("Image");
    registry.Add<platform::ui::Text>("Text");
    registry.Add<platform::ui::Button>("Button");
    registry.Add<platform::ui::EventSystem>("EventSystem");
    registry.Add<platform::anim::Animator>("Animator");
    registry.Add<platform::anim::Animation>("Animation");
    // Interface widgets and tweens
    registry.Add<UI_PointerEventHandler>("UI_PointerEventHandler");
    registry.Add<UI_TweenAlpha>("UI_TweenAlpha");
    registry.Add<TweenPosition>("TweenPosition");
    registry.Add<TweenRotation>("TweenRotation");
    registry.Add<TweenScale>("TweenScale");
    registry.Add<InitLoadingLocalize>("InitLoadingLocalize");
    // Data and saved progress
    registry.Add<CSVReader>("CSVReader");
    registry.Add<DataManager>("DataManager");
    registry.Add<UserDataManager>("UserDataManager");
}

}  // namespace longshot
