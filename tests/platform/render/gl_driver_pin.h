#pragma once

namespace platform::render::testing_support {

// Keeps Mesa's driver and LLVM loaded until the process ends. The driver keeps a few small
// allocations for the life of the process; LeakSanitizer can only recognise (and tests/lsan.supp
// leaves out) allocations whose libraries are still loaded when it looks at exit.
// Call once a GL context exists.
void PinGlDriver();

}  // namespace platform::render::testing_support
