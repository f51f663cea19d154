/*
 * Holds the surface size in one run-local struct, which the getters read and SetSize overwrites
 * unchecked.
 */
#include "platform/render/screen.h"

#include "platform/frame/run_local.h"

namespace platform {
namespace {
struct ScreenSize : RunLocal<ScreenSize> {
    int width = 1280;
    int height = 720;
};
}  // namespace

int Screen::width() {
    return ScreenSize::Get().width;
}

int Screen::height() {
    return ScreenSize::Get().height;
}

void Screen::SetSize(int width, int height) {
    // By reference, so the writes reach the run's own size.
    ScreenSize& size = ScreenSize::Get();
    size.width = width;
    size.height = height;
}

}  // namespace platform
