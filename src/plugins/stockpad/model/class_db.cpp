/*
 * Reads a class row, and a material type row with its default property values, from XML. The
 * material type runs the base load first and then rebuilds its property list.
 */
#include "plugins/stockpad/model/class_db.h"

#include "plugins/stockpad/model/icon_image_index.h"
#include "plugins/stockpad/model/property_db.h"
#include "plugins/stockpad/model/row_columns.h"

namespace kx::stockpad {

bool TClassDB::LoadFromRow(const XmlNode& row) {
    SolID = GetChildNodeInt(row, "SOL_ID");
    ClassID = GetChildNodeInt(row, "CLASS_ID");
    IconID = GetChildNodeInt(row, "ICON_ID");
    Name = GetChildNodeText(row, "NAME");
    // Icon 0 means no lookup, and ImageIndex keeps its earlier value.
    if (IconID != 0) ImageIndex = IconImageIndex(IconID);
    return ClassID != 0;
}

bool TMaterialType::LoadFromRow(const XmlNode& row) {
    const bool usable = TClassDB::LoadFromRow(row);
    QuantityUnit = GetChildNodeText(row, "QUANTITY_EXT");
    PriceUnit = GetChildNodeText(row, "PRICE_EXT");
    // Cleared first, so loading again does not add to the old values.
    ClearExProps();
    const bool nested =
        LoadNestedRows<TExProp>(row, "EXPROP", [this](std::unique_ptr<TExProp> value) { AddExProp(std::move(value)); });
    // The fields are filled even when this returns false.
    return usable && nested;
}

TModelObject* TMaterialType::AddExProp(std::unique_ptr<TModelObject> value) {
    return ExProps.AddOnce(std::move(value));
}

}  // namespace kx::stockpad
