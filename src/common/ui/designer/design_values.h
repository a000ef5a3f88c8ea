#pragma once
// The properties of designed components as the designer and the inspector
// edit them: the properties the component factory maps, each with the kind
// of editor it takes, read and set in the stored notation through the same
// maps that reading a stored form uses, so that a form written after a
// change differs from the one read only in what changed.
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class TValueKind { Text, Integer, Boolean, Enumeration, Set, Colour, Font, Lines, Picture, Reference, Other };

struct TDesignProperty {
    std::string Name;  // stored name: "Left", "Font.Style"
    TValueKind Kind = TValueKind::Other;
    // Enumerations and sets: the stored identifiers; references: the names
    // of the components of the right class.
    std::vector<std::string> Choices;
    // Whole numbers (integers and colours given as numbers): what the
    // component can hold; a number outside is refused, not cut.
    int64_t Min = INT32_MIN;
    int64_t Max = INT32_MAX;
};

// The mapped properties of component that can be read and set, and Name,
// sorted by name (ignoring case).
std::vector<TDesignProperty> DesignProperties(QWidget* root, QObject* component);
std::optional<TDesignProperty> FindDesignProperty(QWidget* root, QObject* component, std::string_view name);
// The value as the inspector shows it: texts as they are, string lists one
// line each, others in the stored notation; nullopt when it has none.
std::optional<std::string> DesignValueText(QObject* component, std::string_view name);
// Sets the property from text written as the inspector shows it. A text
// that does not convert raises EDesignError (a message for the user) and
// leaves the value as it was.
void SetDesignValue(QWidget* root, QObject* component, std::string_view name, std::string_view text);
// A picture property from an image file.
void SetDesignPicture(QWidget* root, QObject* component, std::string_view name, const std::string& fileName);
// Drops the stored properties of component (and of its children) that no
// map of the factory sets, so that a pasted text writes only what it set.
void KeepOnlyMappedProperties(QObject* component);

}  // namespace kx
