// An animation clip file, read as LoadClip reads one: parsed as JSON, then its tracks of keyed
// curves and its events.
#include "platform/anim/animation_clip.h"

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::shared_ptr<const platform::Json> json = fuzzing::ParseInput(fuzzing::AsText(data, size));
    if (!json) {
        return 0;
    }
    platform::ReadContext context("fuzz input");
    if (!platform::anim::ReadClip(*json, "Fuzz", context) && context.errors().empty()) {
        fuzzing::Fault("a clip refused without a reason");
    }
    return 0;
}
