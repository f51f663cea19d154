#pragma once

// The size of the game's drawing surface in pixels: the window's drawable size, or the offscreen
// size of a headless run (1280 x 720 unless asked otherwise).
namespace platform::Screen {

int width();
int height();
void SetSize(int width, int height);

}  // namespace platform::Screen
