// The picture decoder of the system's stb package, compiled into the fuzz targets with their
// instrumentation, so the fuzzer sees its branches and the sanitizers its memory accesses. Its
// functions take the place of the shared library's uninstrumented copy in these binaries.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
