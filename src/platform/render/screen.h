#pragma once

// The size of the running game's drawing surface in pixels: the window's drawable size, or the
// offscreen size of a headless run. The run's: each run starts at 1280 x 720 until its boot, its
// window or its offscreen renderer sets it.
namespace platform::Screen {

int width();
int height();
void SetSize(int width, int height);

}  // namespace platform::Screen
