#pragma once
// The classes a stored form may create, by stored class name (any case).
// The Qt widgets that stand for the class library's controls and our own
// common widgets are registered from the start; the client registers its
// frames (client_component_classes.cpp). Classes whose real widget is not
// built yet are registered as placeholders, which keep their stored
// properties; a later registration of the name replaces them.
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// Makes a new component without a parent; the factory puts it in place.
using TComponentMaker = std::function<QObject*()>;

struct TComponentClass {
    std::string Name;  // as registered ("TPanel")
    TComponentMaker Make;
    bool Placeholder = false;
    // The alignment a new one has (a TAlign value): tool bars sit on top.
    uint8_t DefaultAlign = 0;
};

void RegisterFormComponentClass(std::string_view className, TComponentMaker make);
void RegisterPlaceholderClass(std::string_view className);
// A placeholder class of that name, not registered.
TComponentClass PlaceholderClass(std::string_view className);
// Null when the name is not registered.
const TComponentClass* FindFormComponentClass(std::string_view className);
// The registered names, sorted.
std::vector<std::string> FormComponentClassNames();

}  // namespace kx
