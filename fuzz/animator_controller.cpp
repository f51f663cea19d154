// An animator controller file, read as Animator reads Animation/NPC/NPC.json: parsed as JSON, then
// its parameters, states (whose clips load from the game's resources) and transitions.
#include "platform/anim/animator_controller.h"

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::shared_ptr<const platform::Json> json = fuzzing::ParseInput(fuzzing::AsText(data, size));
    if (!json) {
        return 0;
    }
    platform::ReadContext context("fuzz input");
    if (!platform::anim::ReadController(*json, context) && context.errors().empty()) {
        fuzzing::Fault("a controller refused without a reason");
    }
    return 0;
}
