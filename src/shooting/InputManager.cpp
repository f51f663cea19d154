/*
 * Each frame the touch count is compared with the flag `touch`, which says whether a Down was sent
 * that still needs its Up. The difference decides the event, and Callback passes it with the
 * pointer position to the listeners of that kind. The mouse's scope controls are read afterwards
 * and go straight to GameManager, past the listeners.
 */
#include "shooting/InputManager.h"

#include <vector>

#include "core/GameManager.h"
#include "platform/input/desktop_input.h"
#include "platform/input/touch_input.h"
#include "platform/ui/event_system.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"
#include "ui/UI_PointerEventHandler.h"

namespace longshot {

void InputManager::OnCreated() {
    ServiceSingleton::OnCreated();
    for (Touch kind : {Touch::Press, Touch::Up, Touch::Down}) {
        // Indexing creates the empty listener map of each kind.
        touchCallbackDictionary[kind];
    }
}

void InputManager::AddListener(Touch touchType, int instanceID, InputManager::TouchCallback callback) {
    touchCallbackDictionary[touchType][instanceID] = std::move(callback);
}

void InputManager::RemoveListener(Touch touchType, int instanceID) {
    StartRoutine(removeListener(touchType, instanceID));
}

platform::Routine InputManager::removeListener(Touch touchType, int instanceID) {
    co_await platform::WaitEndOfFrame();
    std::map<int, InputManager::TouchCallback>& listeners = touchCallbackDictionary[touchType];
    if (auto it = listeners.find(instanceID); it != listeners.end()) {
        // The key is looked up after the wait, so whatever callback stands under it by then is
        // emptied.
        it->second = nullptr;
    }
}

void InputManager::ClearAllListener() {
    for (Touch kind : {Touch::Down, Touch::Up, Touch::Press}) {
        touchCallbackDictionary[kind].clear();
    }
}

void InputManager::OnFrame() {
    const bool paused = GameManager::IsInstance() && GameManager::instance()->Paused();
    // The release is tested before the pause, so a drag can end under the pause menu. While
    // `touch` is false no Up is sent: a finger held on the interface lifts unnoticed.
    if (platform::input::touchCount() <= 0) {
        if (touch) {
            touch = false;
            Callback(Touch::Up);
        }
    } else if (paused) {
        // Under the pause menu the view neither starts nor follows a drag.
    } else if (touch) {
        Callback(Touch::Press);
    } else if (!IsPointerOverUI()) {
        // Set before the call, so the flag already holds while the listeners run.
        touch = true;
        Callback(Touch::Down);
    }
    if (!paused) {
        FollowMouseScope();
    }
}

void InputManager::FollowMouseScope() {
    const int clicks = platform::input::rightClicks();
    const int wheel = platform::input::wheelSteps();
    if ((clicks == 0 && wheel == 0) || !GameManager::IsInstance()) {
        return;
    }
    GameManager& game = *GameManager::instance();
    const auto* hud = UIManager::instance()->GetUIStep<UIStep_InGame>(GameStep::InGame);
    if (hud == nullptr) {
        return;
    }
    const bool scope = game.SniperState() == SniperState::Scope;
    // An odd number of right clicks switches; the wheel says which way outright, and wins.
    bool wanted = clicks % 2 == 1 ? !scope : scope;
    // From the crosshair, three clicks ask for the scope and two cancel out; a wheel count of -1
    // beside either asks for the crosshair.
    if (wheel != 0) {
        wanted = wheel > 0;
    }
    // A wish for the view already in force changes nothing.
    if (wanted && !scope && hud->ZoomInShown()) {
        game.ChangeSniperState(SniperState::Scope);
    } else if (!wanted && scope && hud->ZoomOutShown()) {
        game.ChangeSniperState(SniperState::Crosshair);
    }
}

bool InputManager::IsPointerOverUI() const {
    const platform::ui::EventSystem* events = platform::ui::EventSystem::current();
    if (events == nullptr) {
        return false;
    }
    // This test comes first: a selected relay with Ignore set lets the touch through whatever lies
    // under the finger.
    if (const platform::SceneObject* selected = events->currentSelectedGameObject()) {
        if (const auto* relay = selected->GetComponent<UI_PointerEventHandler>();
            relay != nullptr && relay->Ignore) {
            return false;
        }
    }
    const std::vector<platform::input::TouchPoint>& touches = platform::input::touches();
    // The first touch alone decides; further fingers are not looked at.
    return !touches.empty() && events->IsPointerOverGameObject(touches.front().fingerId);
}

void InputManager::Callback(Touch touchType) {
    // Listeners may add or clear listeners while they are called: go over the keys of this moment.
    const std::map<int, InputManager::TouchCallback>& listeners = touchCallbackDictionary[touchType];
    std::vector<int> keys;
    for (const auto& [id, callback] : listeners) {
        keys.push_back(id);
    }
    for (int id : keys) {
        // Each key is looked up again, since an earlier listener may have cleared the map. The
        // reference stays valid because ClearAllListener empties the inner maps and leaves the
        // outer entries.
        auto it = listeners.find(id);
        if (it != listeners.end() && it->second) {
            // A copy is called, as the listener may replace or clear its own entry while it runs.
            const InputManager::TouchCallback callback = it->second;
            callback(platform::input::pointerPosition());
        }
    }
}

}  // namespace longshot
