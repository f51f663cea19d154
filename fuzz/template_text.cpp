// A template file's bytes, as Instantiate reads them from the resources: parsed as JSON, then built
// into a tree of objects with their components' fields set and references resolved.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::ReadTemplateText(fuzzing::AsText(data, size));
    return 0;
}
