#include "common/logging/class_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kx {

std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop the namespaces, not those inside template arguments.
    const size_t bracket = name.find('<');
    const size_t scope = name.rfind("::", bracket);
    if (scope != std::string::npos) name.erase(0, scope + 2);
    return name;
}

}  // namespace kx
