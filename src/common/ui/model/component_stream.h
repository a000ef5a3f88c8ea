#pragma once
// Saving and loading components in the stored text form of component
// descriptions (common/component_text.h) over the component model: stored
// class names map to widget classes through a registry, properties are set
// and read by name, "Font.Size" style names go through object properties,
// string lists take "Lines.Strings" lists and collections "< item ... end >".
#include <QObject>

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/component_text.h"

namespace kx {

// A component that stores values beyond its properties (the class
// library's defined properties): it writes them as extra properties and
// takes them back when read.
class IDefinedProperties {
public:
    virtual ~IDefinedProperties() = default;
    virtual void WriteDefinedProperties(std::vector<TComponentProperty>& out) const = 0;
    // True when the property was one of them.
    virtual bool ReadDefinedProperty(const TComponentProperty& property) = 0;
};

// Creates a component of a stored class name as a child of parent. The
// common widget classes (TForm, TFrame, TPanel, TLabel, TButton, TEdit,
// TMemo, TCheckBox, TRadioButton, TComboBox, TListBox, TGroupBox) are
// registered from the start; a later registration of a name replaces it.
using ComponentFactory = std::function<QObject*(QObject* parent)>;
void RegisterComponentClass(std::string_view className, ComponentFactory factory);
// Null when the class name is not registered (any case).
QObject* CreateComponent(std::string_view className, QObject* parent);

// The description of a component, its stored properties (those that differ
// from a new component of its class) and its named child components.
TComponentText ComponentToText(QObject* component);
bool ComponentToTextStream(QObject* component, std::ostream& stream);
// Reads a description into component, or into a new component of the class
// the text names when component is null (component is then that one).
// Unknown classes and properties, and values that do not convert, raise
// (EComponentError, EConvertError, EComponentTextError).
void ReadComponentFromText(QObject*& component, const TComponentText& text);
void ReadComponentFromTextStream(QObject*& component, std::istream& stream);
void ReadComponentFromFile(QObject*& component, const std::string& fileName);
void StringToComponent(QObject*& component, std::string_view text);

}  // namespace kx
