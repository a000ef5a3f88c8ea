#pragma once
// A class of the operative store, and a material type (a class below the
// materials' class) with the defaults of new materials of that type.
#include <cstdint>
#include <string>

#include "common/xml/xml_document.h"
#include "plugins/stockpad/model/model_object.h"
#include "plugins/stockpad/model/object_list.h"

namespace kx::stockpad {

class TClassDB : public TModelObject {
public:
    int32_t SolID = 0;
    int32_t ClassID = 0;
    int32_t IconID = 0;
    std::string Name;
    int32_t ImageIndex = 0;

    // False for a row without CLASS_ID.
    virtual bool LoadFromRow(const XmlNode& row);
};

class TMaterialType : public TClassDB {
public:
    // TClassPropDB values of the class as the manager loads them, TExProp
    // values when read from nested report rows.
    TObjectList<TModelObject> ExProps;
    std::string QuantityUnit, PriceUnit;

    bool LoadFromRow(const XmlNode& row) override;

    // Takes value over; nothing for none or a value already listed.
    TModelObject* AddExProp(std::unique_ptr<TModelObject> value);
    void ClearExProps() { ExProps.Clear(); }
    TModelObject* GetExProp(int index) const { return ExProps.Get(index); }
    int ExPropCount() const { return ExProps.Count(); }
};

}  // namespace kx::stockpad
