#pragma once

#include <string>
#include <typeinfo>

namespace platform {

// The unqualified name of a type as written in the code ("CSVReader"), without namespaces.
std::string TypeNameOf(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = TypeNameOf(typeid(T));
    return name;
}

}  // namespace platform
