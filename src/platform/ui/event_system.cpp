/*
 * Turns touches into enter, exit, down, up and click calls on scene objects, and key presses into
 * focus moves and clicks on buttons. A frame callback runs Process, which first releases pointers
 * whose touch has ended, then moves or presses the current ones, then records the hovered object
 * and handles the keyboard. Hits come from a fresh canvas layout, searched from the top-most
 * graphic down. Since handlers may change the scene, objects kept between calls are held as Ref
 * and looked up again.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/frame/run_local.h"
#include "platform/input/desktop_input.h"
#include "platform/input/touch_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace platform::ui {
namespace {

// The running game's event systems, in the order they were created.
struct EventSystems : RunLocal<EventSystems> {
    std::vector<Ref<EventSystem>> list;
};

std::vector<Ref<EventSystem>>& Systems() {
    return EventSystems::Get().list;
}

template <class Handler>
std::vector<Ref<Component>> HandlersOn(const SceneObject& object) {
    std::vector<Ref<Component>> found;
    for (const auto& c : object.components()) {
        // Inactive or disabled handlers do not count, so an event meant for the nearest handler
        // goes on to a parent instead.
        if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr) {
            found.emplace_back(c.get());
        }
    }
    return found;
}

// The object itself or its nearest parent with a handler of this kind.
template <class Handler>
SceneObject* NearestHandler(SceneObject* from) {
    for (SceneObject* o = from; o != nullptr; o = o->parent()) {
        if (!HandlersOn<Handler>(*o).empty()) {
            return o;
        }
    }
    return nullptr;
}

// Handlers may destroy objects or components; each is looked at again before it is called.
template <class Handler, class Call>
void Send(SceneObject* target, Call call) {
    if (target == nullptr) {
        return;
    }
    // The list is complete before the first call, so a handler added during delivery is not called
    // for this event.
    for (const Ref<Component>& ref : HandlersOn<Handler>(*target)) {
        if (Component* c = ref.get(); c != nullptr && c->isActiveAndEnabled()) {
            call(*dynamic_cast<Handler*>(c));
        }
    }
}

// Lists `from` and its parents, innermost first, without `stop`. A null `stop` takes the chain up
// to the root.
std::vector<Ref<SceneObject>> ChainUpTo(SceneObject* from, const SceneObject* stop) {
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = from; o != nullptr && o != stop; o = o->parent()) {
        chain.emplace_back(o);
    }
    return chain;
}

bool IsSelfOrParentOf(const SceneObject* candidate, const SceneObject* of) {
    for (const SceneObject* o = of; o != nullptr; o = o->parent()) {
        if (o == candidate) {
            return true;
        }
    }
    return false;
}

SceneObject* RaycastIn(const std::vector<LaidOutElement>& elements, Vec2 position) {
    // The list is in drawing order, so going backwards meets the top-most graphic first. Graphics
    // that are no raycast target let the pointer through to what lies behind them.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->graphic->raycastTarget && it->Contains(position)) {
            return &it->graphic->sceneObject();
        }
    }
    return nullptr;
}

// The buttons that take the focus on the top-most canvas that has any, in drawing order.
std::vector<Button*> ScreenButtons() {
    const std::vector<Canvas*> roots = Canvas::Roots();
    // Stopping at the first canvas with usable buttons keeps the focus off buttons of canvases
    // drawn below it. A button is found through a laid-out graphic on its own object, so one
    // without a visible graphic cannot take the focus.
    for (auto canvas = roots.rbegin(); canvas != roots.rend(); ++canvas) {
        std::vector<LaidOutElement> elements;
        (*canvas)->Layout(elements);
        std::vector<Button*> buttons;
        for (const LaidOutElement& e : elements) {
            auto* button = e.graphic->GetComponent<Button>();
            if (button != nullptr && button->isActiveAndEnabled() && button->interactable &&
                button->navigable) {
                buttons.push_back(button);
            }
        }
        if (!buttons.empty()) {
            return buttons;
        }
    }
    return {};
}

// How far a key moves the focus: 1 on, -1 back, 0 not at all.
int FocusStep(const input::KeyPress& press) {
    switch (press.key) {
        case input::Key::Tab:
            return press.shift ? -1 : 1;
        case input::Key::Down:
        case input::Key::Right:
            return 1;
        case input::Key::Up:
        case input::Key::Left:
            return -1;
        default:
            return 0;
    }
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& systems = Systems();
    // The newest active system wins; when it is disabled or destroyed, the one created before it
    // takes over.
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        if (EventSystem* s = it->get(); s != nullptr && s->isActiveAndEnabled()) {
            return s;
        }
    }
    return nullptr;
}

void EventSystem::OnCreated() {
    std::erase_if(Systems(), [](const Ref<EventSystem>& s) { return !s; });
    Systems().emplace_back(this);
    Ref<EventSystem> self(this);
    // The callback holds a Ref rather than `this`, so it does nothing once the component is gone,
    // and nothing while it is disabled.
    systemId_ = Runtime::Get().AddSystem(FramePhase::Events, [self](float) {
        if (EventSystem* s = self.get(); s != nullptr && s->isActiveAndEnabled()) {
            s->Process();
        }
    });
}

void EventSystem::OnDestroyed() {
    std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s.get() == this; });
    Runtime::Get().RemoveSystem(systemId_);
}

SceneObject* EventSystem::Raycast(Vec2 screenPosition) const {
    std::vector<LaidOutElement> elements;
    Canvas::LayoutAll(elements);
    return RaycastIn(elements, screenPosition);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto& touches = input::touches();
    const auto it = std::find_if(touches.begin(), touches.end(),
                                 [&](const input::TouchPoint& t) { return t.fingerId == pointerId; });
    // An id without a current touch gives false.
    return it != touches.end() && Raycast(it->position) != nullptr;
}

void EventSystem::Process() {
    const std::vector<input::TouchPoint> touches = input::touches();
    // Ended ids are collected first because erasing from the map inside the loop over it would
    // invalidate the iterator in use.
    std::vector<int> ended;
    for (const auto& [id, pointer] : pointers_) {
        if (std::none_of(touches.begin(), touches.end(),
                         [id = id](const auto& t) { return t.fingerId == id; })) {
            ended.push_back(id);
        }
    }
    for (int id : ended) {
        // The touch is already gone, so the release uses the position stored in the last frame
        // that had it.
        Release(pointers_[id]);
        pointers_.erase(id);
    }
    for (const input::TouchPoint& touch : touches) {
        auto [it, isNew] = pointers_.try_emplace(touch.fingerId);
        Pointer& pointer = it->second;
        pointer.data.pointerId = touch.fingerId;
        pointer.data.position = touch.position;
        SceneObject* hit = Raycast(touch.position);
        MoveTo(pointer, hit);
        if (isNew) {
            // The hit is looked up again because the enter and exit handlers called by MoveTo may
            // have moved or destroyed the first one.
            Press(pointer, Raycast(touch.position));
        }
    }
    // Taken after the touch handlers have run, so it reflects the scene as they left it.
    hovered_ = Raycast(input::pointerPosition());
    FollowKeyboard();
}

void EventSystem::FollowKeyboard() {
    const std::vector<Button*> buttons = ScreenButtons();
    if (buttons.empty()) {
        focused_ = nullptr;
        return;
    }
    auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
    // The focused button may have been destroyed, disabled or covered by another canvas. The focus
    // then goes to the first default button, or failing that to the first in drawing order.
    if (at == buttons.end()) {
        at = std::find_if(buttons.begin(), buttons.end(), [](const Button* b) { return b->isDefault; });
        at = at != buttons.end() ? at : buttons.begin();
    }
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    std::ptrdiff_t index = at - buttons.begin();
    // Presses are applied in order within the frame, so Tab followed by Enter clicks the button
    // that Tab moved to.
    for (const input::KeyPress& press : input::keyPresses()) {
        if (press.key == input::Key::Enter || press.key == input::Key::Space) {
            focused_ = buttons[static_cast<size_t>(index)];
            // The click may change the screen; the focus follows it from the next frame on.
            focused_->Click();
            // Further presses of this frame are dropped: `buttons` holds plain pointers, and the
            // click may have destroyed what they point to.
            return;
        }
        // The remainder of a negative number is negative in C++, hence the added count: with 3
        // buttons, one step back from 0 gives -1, then 2. Other keys step by 0 and leave the index
        // alone.
        index = ((index + FocusStep(press)) % count + count) % count;
    }
    focused_ = buttons[static_cast<size_t>(index)];
}

void EventSystem::MoveTo(Pointer& pointer, SceneObject* hit) {
    SceneObject* old = pointer.data.pointerEnter.get();
    if (old == hit) {
        return;
    }
    // Finds the nearest object that contains both the old and the new hit. It and its parents get
    // no call: moving between two buttons of one panel exits the first and enters the second,
    // while the panel notices nothing. With no old hit, or no shared parent, it ends as null and
    // the whole chain is entered.
    SceneObject* common = hit;
    while (common != nullptr && !IsSelfOrParentOf(common, old)) {
        common = common->parent();
    }
    // Both chains are fixed before the first call, since a handler may reparent or destroy objects
    // on the way.
    const std::vector<Ref<SceneObject>> leaving = ChainUpTo(old, common);
    const std::vector<Ref<SceneObject>> entering = ChainUpTo(hit, common);
    pointer.data.pointerEnter = hit;
    for (const Ref<SceneObject>& o : leaving) {
        Send<PointerExitHandler>(o.get(), [&](PointerExitHandler& h) { h.OnPointerExit(pointer.data); });
    }
    for (const Ref<SceneObject>& o : entering) {
        Send<PointerEnterHandler>(o.get(), [&](PointerEnterHandler& h) { h.OnPointerEnter(pointer.data); });
    }
}

void EventSystem::Press(Pointer& pointer, SceneObject* hit) {
    SceneObject* downTarget = NearestHandler<PointerDownHandler>(hit);
    SceneObject* clickTarget = NearestHandler<PointerClickHandler>(hit);
    // Without a down handler the click target counts as pressed, so it still receives the up call
    // if it handles one. The two targets can differ, as when a child handles down and its parent
    // handles click.
    SceneObject* pressTarget = downTarget != nullptr ? downTarget : clickTarget;
    pointer.data.pressPosition = pointer.data.position;
    pointer.data.pointerPress = pressTarget;
    pointer.clickTarget = clickTarget;
    selected_ = pressTarget;
    Send<PointerDownHandler>(downTarget, [&](PointerDownHandler& h) { h.OnPointerDown(pointer.data); });
}

void EventSystem::Release(Pointer& pointer) {
    SceneObject* hit = Raycast(pointer.data.position);
    // Up goes to the object that was pressed, even when the pointer has since moved off it.
    Send<PointerUpHandler>(pointer.data.pointerPress.get(),
                           [&](PointerUpHandler& h) { h.OnPointerUp(pointer.data); });
    SceneObject* clickTarget = pointer.clickTarget.get();
    // A click needs press and release to lead to the same handler, not the same graphic: pressing
    // a button's label and releasing on its icon still clicks, while releasing outside does not.
    if (clickTarget != nullptr && NearestHandler<PointerClickHandler>(hit) == clickTarget) {
        Send<PointerClickHandler>(clickTarget,
                                  [&](PointerClickHandler& h) { h.OnPointerClick(pointer.data); });
    }
    pointer.data.pointerPress = nullptr;
    pointer.clickTarget = nullptr;
    // An ended touch is over nothing, so whatever it had entered gets its exit call before the
    // pointer is erased.
    MoveTo(pointer, nullptr);
}

}  // namespace platform::ui
