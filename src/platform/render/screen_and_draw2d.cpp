/*
 * Keeps one surface size and one interface draw list for the whole process.
 */
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"

namespace platform {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
void Screen::SetSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

render::DrawList2D& render::InterfaceDrawList() {
    // Built on the first call; later calls return the same list.
    static DrawList2D list;
    return list;
}

}  // namespace platform
