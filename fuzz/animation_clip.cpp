// An animation clip file, read as LoadClip reads one: parsed as JSON, then its tracks of keyed
// curves and its events.
#include "platform/anim/animation_clip.h"

#include "fuzz_support.h"
#include "platform/scene/template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::EnsureGameRun();
    std::string error;
    const std::shared_ptr<const platform::Json> json =
        platform::resources::ParseJson(fuzzing::AsText(data, size), error);
    if (!json) {
        return 0;
    }
    platform::ReadContext context("fuzz input");
    if (!platform::anim::ReadClip(*json, "Fuzz", context) && context.errors().empty()) {
        fuzzing::Fault("a clip refused without a reason");
    }
    return 0;
}
