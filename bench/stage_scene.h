#pragma once

#include "platform/frame/runtime.h"

namespace bench {

// A street like a stage seen from its sniper camera: a ground plane, two rows of buildings, lamps,
// crates, benches and cars (87 static objects), and 30 walking people of 11 body parts each, under
// the sun with shadows and distance fog. About 400 objects and 19,000 triangles.
void BuildStageScene(platform::Runtime& runtime, bool shadows);

}  // namespace bench
