/*
 * Collects the names of loaded libraries that match the driver or LLVM, then reopens each to mark
 * it as staying.
 */
#include "platform/render/gl_driver_pin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace platform::render::testing_support {

void PinGlDriver() {
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libLLVM") != std::string::npos) {
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            }
            // Zero continues the walk; another value would end it.
            return 0;
        },
        &loaded);
    for (const std::string& name : loaded) {
        // RTLD_NOLOAD only finds a library already loaded, and RTLD_NODELETE keeps it mapped
        // through later dlclose calls.
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace platform::render::testing_support
