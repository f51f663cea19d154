#pragma once

// Fills the interface draw list (render::InterfaceDrawList()) from every canvas, with a ring round
// the button that has the keyboard focus (event_system.h): the frame does it
// in its drawing phase, once per frame. A renderer whose drawing runs earlier in that phase calls
// BuildInterfaceDrawList() first; a second call in the same frame does nothing.
namespace platform::ui {

void BuildInterfaceDrawList();
// Hides the whole interface from the picture (the list stays empty), so the world can be seen and
// captured alone; the interface goes on taking input. The run's: each run starts shown unless its
// boot hides it.
void SetInterfaceHidden(bool hidden);
bool InterfaceHidden();
// Adds the drawing work to the running game's frame, once per run (canvases call it).
void InstallInterfaceDrawer();

}  // namespace platform::ui
