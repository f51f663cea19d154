#pragma once

#include "platform/frame/runtime.h"

namespace bench {

// The game's stage 1 as its template has it (ground, 14 buildings, 8 props, the sun and fog, the
// sniper's camera), with 30 walking people of 11 body parts each in its street; false if the
// template cannot be loaded (the log says why).
bool BuildStageOne(platform::Runtime& runtime, bool shadows);

// A busier street of the same kind: a ground plane, two rows of buildings, lamps, crates, benches and
// cars (87 static objects), and the same 30 people, under the sun and fog.
void BuildStreetScene(platform::Runtime& runtime, bool shadows);

}  // namespace bench
