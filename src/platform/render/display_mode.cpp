/*
 * Keeps the wanted display mode in run-local storage, handed out by reference for changing in
 * place.
 */
#include "platform/render/display_mode.h"

#include "platform/frame/run_local.h"

namespace platform::render {
namespace {

struct RunDisplayMode : RunLocal<RunDisplayMode> {
    DisplayMode mode;
};

}  // namespace

DisplayMode& WantedDisplayMode() {
    return RunDisplayMode::Get().mode;
}

}  // namespace platform::render
