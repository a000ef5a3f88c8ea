/*
 * Creates materials from a type, from another material or from an XML row, and forms their
 * quantity and price texts. Each way builds new property objects and passes them to AddExProp, so
 * a material shares none with its source. Clone copies the quantity, price and parent itself and
 * leaves class, name and properties to AssignFrom.
 */
#include "plugins/stockpad/model/material.h"

#include "common/text/str_utils.h"
#include "plugins/stockpad/model/class_db.h"
#include "plugins/stockpad/model/display_format.h"
#include "plugins/stockpad/model/row_columns.h"

namespace kx::stockpad {
namespace {

// A loaded object's name shown with its class name in front keeps only
// what follows it.
std::string NameWithoutClassName(const std::string& name, const std::string& className) {
    std::string result = name;
    // The first match is removed wherever it stands; an empty class name removes nothing. Name
    // "Steel Bolt M8" with class "Steel" leaves " Bolt M8" for the trim.
    const size_t at = className.empty() ? std::string::npos : result.find(className);
    if (at != std::string::npos) result.erase(at, className.size());
    return std::string(TrimControlsView(result));
}

}  // namespace

// Name, quantity and price are not set here and keep the defaults of a new material.
std::unique_ptr<TMaterial> TMaterial::CreateFromType(const TMaterialType& type) {
    auto material = std::make_unique<TMaterial>();
    material->ClassSolID = type.SolID;
    material->ClassID = type.ClassID;
    material->IconID = type.IconID;
    material->ImageIndex = type.ImageIndex;
    material->ClassName = type.Name;
    material->QuantityUnit = type.QuantityUnit;
    material->PriceUnit = type.PriceUnit;
    // A class property becomes a new object value, while an object value is copied; a value of
    // neither kind is left out.
    for (TModelObject* value : type.ExProps) {
        // A type read from report rows holds object values: those are copied.
        if (const auto* classProp = dynamic_cast<const TClassPropDB*>(value))
            material->AddExProp(TExProp::CreateFromClassProp(*classProp));
        else if (const auto* objectProp = dynamic_cast<const TObjectPropDB*>(value))
            material->AddExProp(TExProp::Copy(*objectProp));
    }
    return material;
}

// LoadedQuantity and LoadedPrice are not copied, as they hold the texts of the source's own row.
std::unique_ptr<TMaterial> TMaterial::Clone(const TMaterial& source) {
    auto material = std::make_unique<TMaterial>();
    material->ParentID = source.ParentID;
    material->Quantity = source.Quantity;
    material->QuantityUnit = source.QuantityUnit;
    material->Price = source.Price;
    material->PriceUnit = source.PriceUnit;
    material->AssignFrom(source);
    return material;
}

bool TMaterial::LoadFromRow(const XmlNode& row) {
    const bool usable = TObjectDB::LoadFromRow(row);
    Quantity = GetChildNodeFloat(row, "QUANTITY");
    QuantityUnit = GetChildNodeText(row, "QUANTITY_EXT");
    Price = GetChildNodeFloat(row, "PRICE");
    PriceUnit = GetChildNodeText(row, "PRICE_EXT");
    // The column texts are kept beside the parsed numbers, because a number does not preserve how
    // it was written.
    LoadedQuantity = GetChildNodeText(row, "QUANTITY");
    LoadedPrice = GetChildNodeText(row, "PRICE");
    // Emptied before the nested rows are read, so a second load replaces the properties.
    ClearExProps();
    const bool nested =
        LoadNestedRows<TExProp>(row, "EXPROP", [this](std::unique_ptr<TExProp> value) { AddExProp(std::move(value)); });
    return usable && nested;
}

bool TMaterial::AssignFrom(const TMaterial& source) {
    // Without this, the loop below would add to the very list it walks.
    if (&source == this) return true;
    ClassSolID = source.ClassSolID;
    ClassID = source.ClassID;
    IconID = source.IconID;
    ImageIndex = source.ImageIndex;
    ClassName = source.ClassName;
    // A new source's name is taken as it stands; a loaded one may contain the class name, which is
    // removed.
    Name = source.IsNew ? source.Name : NameWithoutClassName(source.Name, source.ClassName);
    // The copies join the properties already here, since the list is not cleared first.
    for (const TExProp* value : source.ExProps) AddExProp(TExProp::Copy(*value));
    return true;
}

// The blank is added even when the unit is empty.
std::string TMaterial::QuantityText() const { return FormatDisplayFloat(Quantity) + " " + QuantityUnit; }

std::string TMaterial::PriceText() const { return FormatDisplayFloat(Price) + " " + PriceUnit; }

TExProp* TMaterial::AddExProp(std::unique_ptr<TExProp> value) {
    return ExProps.AddOnce(std::move(value));
}

}  // namespace kx::stockpad
