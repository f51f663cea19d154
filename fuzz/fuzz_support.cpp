/*
 * Gives the fuzz targets one lazily made game run and the checks they share. ReadTemplateText goes
 * through ParseInput, which calls EnsureGameRun, so the component types are registered before a
 * tree is built. Input that is refused with a reason is a normal result; a refusal without one
 * ends in Fault.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "platform/frame/runtime.h"

namespace fuzzing {

void EnsureGameRun() {
    // Kept to the end of the process, never destroyed: the process-wide caches outlive it.
    static platform::Runtime* runtime = nullptr;
    // The fuzzer calls the target many times in one process, so later calls must reuse the first
    // run.
    if (runtime != nullptr) {
        return;
    }
    runtime = new platform::Runtime();
    platform::resources::SetRoot(LONGSHOT_FUZZ_RESOURCES);
    longshot::RegisterComponentTypes();
}

std::shared_ptr<const platform::Json> ParseInput(std::string_view text) {
    EnsureGameRun();
    std::string error;
    std::shared_ptr<const platform::Json> json = platform::resources::ParseJson(text, error);
    if (!json && error.empty()) {
        Fault("an input that does not parse, refused without a reason");
    }
    return json;
}

void ReadTemplateText(std::string_view text) {
    const std::shared_ptr<const platform::Json> json = ParseInput(text);
    if (!json) {
        return;
    }
    platform::ReadContext context("fuzz input");
    const std::unique_ptr<platform::SceneObject> tree = platform::BuildTemplate(*json, context);
    if (!tree && context.errors().empty()) {
        Fault("a template refused without a reason");
    }
}

void Fault(std::string_view what) {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "fuzz target fault: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzzing
