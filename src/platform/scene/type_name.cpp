/*
 * Turns a type's mangled name into a short readable one, or works on the raw name if demangling
 * fails.
 */
#include "platform/scene/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform {

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Strip namespaces, but not inside template arguments.
    const size_t angle = name.find('<');
    // Searching back from the '<' turns "a::Box<b::Item>" into "Box<b::Item>"; without one, the
    // whole name is searched.
    const size_t colon = name.rfind("::", angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace platform
