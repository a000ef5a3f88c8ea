#pragma once
// A material (a stock item): an object of a class below the materials'
// class, with its quantity and unit price and its extended property values.
#include <memory>
#include <string>

#include "plugins/stockpad/model/object_db.h"
#include "plugins/stockpad/model/object_list.h"
#include "plugins/stockpad/model/property_db.h"

namespace kx::stockpad {

class TMaterialType;

class TMaterial : public TObjectDB {
public:
    long double Quantity = 0;  // in stock, or moved
    std::string QuantityUnit;
    long double Price = 0;  // of one unit
    std::string PriceUnit;  // the currency
    TObjectList<TExProp> ExProps;
    // The figures' texts as loaded: the save writes a loaded material's
    // figures only while the database still holds these.
    std::string LoadedQuantity, LoadedPrice;

    // A new material of the type: its class, icon, units and a value for
    // each of its class values; no name, so the caption is the class name.
    static std::unique_ptr<TMaterial> CreateFromType(const TMaterialType& type);
    // A temporary copy of source for editing one entry: its parent, figures
    // and units, then AssignFrom.
    static std::unique_ptr<TMaterial> Clone(const TMaterial& source);

    bool LoadFromRow(const XmlNode& row) override;
    // The common columns, the figures and the extended values.
    bool WriteReportRow(XmlNode row) override;
    // A new material is made (its SolID is its number among the script's
    // materials); a loaded one gets its figures.
    bool WriteStatements(XmlNode script) override;

    // Makes this a material of source's kind: class, icon, the name without
    // source's class name, copies of its extended values. Figures, units,
    // keys and IsNew stay.
    bool AssignFrom(const TMaterial& source);

    // The figure by the display pattern, a blank and the unit.
    std::string QuantityText() const;
    std::string PriceText() const;

    // Takes value over; nothing for none or a value already listed.
    TExProp* AddExProp(std::unique_ptr<TExProp> value);
    void ClearExProps() { ExProps.Clear(); }
    TExProp* GetExProp(int index) const { return ExProps.Get(index); }
    int ExPropCount() const { return ExProps.Count(); }
};

}  // namespace kx::stockpad
