#pragma once

#include "platform/render/draw2d.h"

namespace platform::render {

// A rectangle of whole pixels, from (left, bottom) up to but not including (right, top).
struct PixelArea {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return right <= left || top <= bottom; }
    bool operator==(const PixelArea&) const = default;
};

// The part of a width x height screen that the interface's opaque quads leave to be seen, as one
// rectangle: the screen shrunk by every opaque quad of plain colour (no picture, alpha 1) that is
// upright and spans the rest from one edge across its whole height or width, such as the black bars
// either side of a scope's view. The world drawn before the interface needs no pixel outside it. A
// quad counts only for the pixels it covers whole, so rounding never hides a pixel that shows. An
// empty area when they cover everything.
PixelArea UncoveredByInterface(const DrawList2D& list, int width, int height);

}  // namespace platform::render
