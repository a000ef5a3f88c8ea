#pragma once
// The plain class name of a type ("TKODNotifier" for kx::TKODNotifier), for
// error texts that name the classes involved.
#include <string>
#include <typeinfo>

namespace kx {

std::string ClassNameOf(const std::type_info& type);

// The dynamic class of an object (its most derived class when polymorphic).
template <class T>
std::string ClassNameOfObject(const T& object) {
    return ClassNameOf(typeid(object));
}

}  // namespace kx
