/*
 * Gives the short class name of an exception by its runtime type: the typeid name is demangled, or
 * kept mangled if that fails, then cut after the last "::".
 */
#include "schemer/schemer_errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kx::schemer {

std::string ErrorTypeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    auto colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace kx::schemer
