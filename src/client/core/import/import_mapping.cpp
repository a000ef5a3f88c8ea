/*
 * Checks whether an item list can drive an import and fits that list to a new source table.
 * CheckImportReady runs its tests in a fixed order and keeps the first finding, using ItemFails
 * for single items and SideIdentifiable for the two ends of a relation. RebuildImportMapping puts
 * column items ahead of constants, so that an item's position is also the index of its cell in a
 * row.
 */
#include "client/core/import/import_mapping.h"

#include <algorithm>

namespace kx {

namespace import_mapping {

bool Any(const TImportColumns& items, const auto& test) { return std::any_of(items.begin(), items.end(), test); }

bool OneOf(uint8_t value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), int(value)) != values.end();
}

// The first item lacking what its option needs, for each row kind.
bool ItemFails(const TImportColumn& item, int rowKind) {
    const bool constant = item.isConstant();
    const bool noKey = item.ConstKey.IsEmpty(), noProp = item.OptKey.IsEmpty();
    const uint8_t o = item.Option;
    // In a class row only a parent item without an AddOpt can fail: it has to be a constant with a
    // key, so a column is refused there.
    if (rowKind == rkClasses) return o == ioParent && item.AddOpt == iaNone && (!constant || noKey);
    if (rowKind == rkObjects) {
        if (constant)
            return (OneOf(o, {ioClass, ioParent}) && noKey && item.AddOpt == iaNone) ||
                   (OneOf(o, {ioPropValue, ioPropText, ioPropBinary, ioParentByProp}) && noProp) ||
                   (o == ioSysAttr && item.AddOpt == iaNone);
        return (OneOf(o, {ioClass, ioParent, ioSysAttr}) && item.AddOpt == iaNone) ||
               (OneOf(o, {ioPropValue, ioPropText, ioPropBinary, ioParentByProp}) && noProp);
    }
    // An item with RelOpt irRelation belongs to neither end. That is an error for class, name,
    // attribute and object property items, while relation property items need only their property
    // key.
    const bool noSide = item.RelOpt == irRelation;
    const bool objectProp = OneOf(o, {ioPropValue, ioPropText, ioPropBinary});
    const bool relationProp = OneOf(o, {ioRelPropValue, ioRelPropText, ioRelPropBinary});
    if (constant)
        return (o == ioClass && (noSide || (noKey && item.AddOpt == iaNone))) || (o == ioName && noSide) ||
               (objectProp && (noSide || noProp)) || (o == ioRelation && noKey) || (relationProp && noProp) ||
               (o == ioSysAttr && (noSide || item.AddOpt == iaNone)) || (o == ioEndObject && (noSide || noKey));
    return (OneOf(o, {ioClass, ioSysAttr}) && (noSide || item.AddOpt == iaNone)) || (o == ioName && noSide) ||
           (objectProp && (noSide || noProp)) || (relationProp && noProp);
}

// An end counts as identifiable by a fixed end object, by both id parts together, by class
// together with name, or by a property value or text. One id part or a name alone is not enough.
bool SideIdentifiable(const TImportColumns& items, uint8_t side) {
    auto has = [&](auto test) {
        return Any(items, [&](const TImportColumn& i) { return i.RelOpt == side && test(i); });
    };
    auto option = [&](uint8_t o) { return has([&](const TImportColumn& i) { return i.Option == o; }); };
    auto sysAttr = [&](uint8_t a) {
        return has([&](const TImportColumn& i) { return i.Option == ioSysAttr && i.AddOpt == a; });
    };
    return option(ioEndObject) || (sysAttr(iaSolId) && sysAttr(iaId)) || (option(ioClass) && option(ioName)) ||
           option(ioPropValue) || option(ioPropText);
}

std::string ItemLabel(const TImportColumns& items, size_t index) {
    return items[index].Name.empty() ? std::to_string(index + 1) + "." : items[index].Name;
}

}  // namespace import_mapping

TImportColumns RebuildImportMapping(const TImportColumns& current, const TImportRow& names) {
    TImportColumns columns, constants;
    for (const TImportColumn& item : current) (item.isConstant() ? constants : columns).push_back(item);
    // The list grows but never shrinks. With five column items and three names, items four and
    // five stay under their old names, and CheckImportReady gives finding 5 for them when the
    // table has three columns.
    if (columns.size() < names.size()) columns.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) columns[i].Name = names[i];
    columns.insert(columns.end(), constants.begin(), constants.end());
    return columns;
}

TImportReadiness CheckImportReady(const TImportColumns& items, int rowKind, int dataColumns, bool scriptMode,
                                  int tableRows, int firstRec) {
    using namespace import_mapping;
    TImportReadiness result;
    if (!scriptMode) {
        if (!Any(items, [](const TImportColumn& i) { return i.Option != ioNone; })) {
            result.finding = 1;
        } else {
            // Constants read no cell, so their position may lie beyond the table's last column.
            for (size_t i = 0; i < items.size() && !result.finding; ++i)
                if (!items[i].isConstant() && int(i) >= dataColumns) result.finding = 5;
        }
        for (size_t i = 0; i < items.size() && !result.finding; ++i)
            if (ItemFails(items[i], rowKind)) {
                result.finding = 2;
                result.label = ItemLabel(items, i);
            }
        if (!result.finding && rowKind == rkRelations) {
            if (!SideIdentifiable(items, irFrom))
                result.finding = 3;
            else if (!SideIdentifiable(items, irTo))
                result.finding = 4;
        }
    }
    // Ten table rows with firstRec 1 give 9, and a firstRec beyond the table gives 0. With a
    // finding the count stays 0.
    if (!result.finding) result.rowCount = std::max(0, tableRows - firstRec);
    return result;
}

}  // namespace kx
