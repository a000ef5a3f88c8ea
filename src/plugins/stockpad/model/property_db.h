#pragma once
// Property definitions with their value lists, and property values of
// objects (extended properties of materials) and of classes.
#include <cstdint>
#include <memory>
#include <string>

#include "common/xml/xml_document.h"
#include "plugins/stockpad/model/model_object.h"
#include "plugins/stockpad/model/object_list.h"

namespace kx::stockpad {

// One value of a property's value list.
class TPropValueDB : public TModelObject {
public:
    std::string Data, DataTo, Extension;
    int32_t OrderID = 0;

    // False for a row without DATA.
    bool LoadFromRow(const XmlNode& row);
};

class TPropertyDB : public TModelObject {
public:
    int32_t PropertyID = 0;
    std::string Name;
    int32_t Kind = 0;  // decides how two values compare (TObjectPropDB::SameValue)
    int32_t SpecialKind = 0;
    int32_t FixedValues = 0;
    std::string Extension;
    TObjectList<TPropValueDB> Values;

    // False for a row without PROPERTY_ID.
    virtual bool LoadFromRow(const XmlNode& row);
};

// A property value of an object.
class TObjectPropDB : public TModelObject {
public:
    int32_t OPropID = 0;  // row id in object_props; 0 for values made in the plug-in
    int32_t PropertyID = 0;
    const TPropertyDB* Property = nullptr;  // the manager's definition, not owned
    std::string Data, DataTo, Extension;

    // False for a row without OPROP_ID.
    virtual bool LoadFromRow(const XmlNode& row);
    // The value as a report row.
    virtual bool WriteToXML(XmlNode element);

    // Data and extension, trimmed.
    std::string ValueText() const;
    // Whether two values of the same property are the same by its kind.
    static bool SameValue(const TObjectPropDB& a, const TObjectPropDB& b);
};

// A property value of a class (a material type's default for new materials).
class TClassPropDB : public TModelObject {
public:
    int32_t CPropID = 0;  // row id in class_props
    int32_t PropertyID = 0;
    const TPropertyDB* Property = nullptr;  // not owned
    std::string Data, DataTo;

    // False for a row without CPROP_ID.
    virtual bool LoadFromRow(const XmlNode& row);
};

// An extended property value of a material.
class TExProp : public TObjectPropDB {
public:
    // A new value of the class value's property and data.
    static std::unique_ptr<TExProp> CreateFromClassProp(const TClassPropDB& classProp);
    // A new value with all six fields of other.
    static std::unique_ptr<TExProp> Copy(const TObjectPropDB& other);

    // Copies all six fields; false when other has no property id.
    bool Assign(const TObjectPropDB& other);
};

}  // namespace kx::stockpad
