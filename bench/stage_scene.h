#pragma once

#include <memory>

#include "app/game_app.h"
#include "platform/frame/runtime.h"

namespace bench {

// The game itself, headless, in the lobby of a stage as its template has it (its buildings, props,
// street and the city beyond, the sun, sky and fog, the sniper's camera) with its own people going
// about their activities, the interface hidden; or, `inPlay`, playing it with the HUD shown (its
// portrait row with the target's figure). None if the game does not get there (the log says why).
std::unique_ptr<longshot::GameApp> BootStage(int stageNo, bool shadows, bool inPlay = false);

// A busier street of the same kind: a ground plane, two rows of buildings, lamps, crates, benches and
// cars (87 static objects), and 30 people walking in circles, under the sun and fog.
void BuildStreetScene(platform::Runtime& runtime, bool shadows);

}  // namespace bench
