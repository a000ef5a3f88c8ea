/*
 * Decides what the mapping grid offers and allows for an item, and changes the item or the
 * fixed-width list in place. The masks and switch tests depend on the row kind and option alone;
 * the setters, toggles and Apply functions change the item and, apart from the setters, return
 * whether they did. Changing an option wipes the data tied to it, so an option has to be set
 * before a pick is applied.
 */
#include "client/core/import/import_grid_rules.h"

#include <algorithm>

namespace kx {

namespace import_grid_rules {

bool OneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Shared by both setters. ConstKey goes while ConstVal stays, so a constant that was picked keeps
// its text but no longer its key until something is picked again.
void ClearOptionData(TImportColumn& item) {
    item.UpdOpt = iuNone;
    item.Ident = 0;
    item.OptPropKind = 0;
    item.OptKey = {};
    item.ConstKey = {};
    item.ResolvedKey = {};
    item.OptValue.clear();
}

}  // namespace import_grid_rules

// The bits are the TImportOption values. 0x21FF is ioNone to ioParentByProp plus ioSysAttr; 0x3E77
// leaves out note and both parent options but has the relation ones, and bit 14 (ioEndObject) is
// added for constants only. A new enum value needs its bit here to be offered.
uint32_t ImportOptionMask(int rowKind, bool constantRow) {
    switch (rowKind) {
        case rkObjects:
            return 0x21FF;
        case rkRelations:
            return constantRow ? 0x7E77 : 0x3E77;
        case rkClasses:
            return 0x008D;
        default:
            return 0;
    }
}

// The bits are the TImportAddOption values. For ioParent the masks differ in bit 2 only: 0x1F lets
// classes use a blank as path separator, 0x1B does not offer it for objects.
uint32_t ImportAddOptionMask(int option, int rowKind) {
    switch (option) {
        case ioClass:
            return 0x0007;
        case ioParent:
            return rowKind == rkClasses ? 0x001F : 0x001B;
        case ioSysAttr:
            return 0x01F9;
        default:
            return 0;
    }
}

bool ImportIdentSwitchAvailable(int option) {
    return !import_grid_rules::OneOf(option, {ioNone, ioNote, ioPropBinary, ioRelation, ioRelPropBinary, ioEndObject});
}

bool ImportUpdateSwitchAvailable(int option) {
    return import_grid_rules::OneOf(
        option, {ioPropValue, ioPropText, ioPropBinary, ioRelation, ioRelPropValue, ioRelPropText, ioRelPropBinary});
}

bool ToggleImportIdent(TImportColumn& item) {
    if (!ImportIdentSwitchAvailable(item.Option)) return false;
    item.Ident = item.Ident < 3 ? uint8_t(item.Ident + 1) : uint8_t(0);
    return true;
}

bool ToggleImportUpdate(TImportColumn& item) {
    if (!ImportUpdateSwitchAvailable(item.Option)) return false;
    item.UpdOpt = item.UpdOpt < 2 ? uint8_t(item.UpdOpt + 1) : uint8_t(0);
    return true;
}

bool ImportCellEditable(const TImportColumn& item, int column, int rowKind, bool orphan) {
    if (orphan) return false;
    using import_grid_rules::OneOf;
    switch (column) {
        case 0:
            return item.isConstant();
        case 1:
            return true;
        case 2:
            return OneOf(item.Option, {ioClass, ioPropValue, ioPropText, ioPropBinary, ioParent, ioParentByProp,
                                       ioRelPropValue, ioRelPropText, ioRelPropBinary, ioSysAttr});
        case 5:
            return rowKind == rkRelations && item.Option != ioNone &&
                   !OneOf(item.Option, {ioRelation, ioRelPropValue, ioRelPropText, ioRelPropBinary});
        default:
            return false;  // the switches are toggled, not edited
    }
}

void SetImportItemOption(TImportColumn& item, uint8_t option) {
    if (option == item.Option) return;
    import_grid_rules::ClearOptionData(item);
    item.RelOpt = irRelation;
    item.AddOpt = iaNone;
    item.Option = option;
}

void SetImportItemAddOpt(TImportColumn& item, uint8_t addOpt) {
    if (addOpt == item.AddOpt) return;
    import_grid_rules::ClearOptionData(item);
    item.AddOpt = addOpt;
}

bool DeleteFixedColumn(std::vector<int>& widths, int k) {
    if (widths.size() < 2 || k < 0 || k >= int(widths.size())) return false;
    // The width moves on before the erase shifts the positions: deleting column 1 of 4, 6, 3
    // leaves 4, 9. The last column has no follower, so its characters drop off the end.
    if (k + 1 < int(widths.size())) widths[size_t(k) + 1] += widths[size_t(k)];
    widths.erase(widths.begin() + k);
    return true;
}

bool SetFixedColumnWidth(std::vector<int>& widths, int k, int width) {
    if (k < 0 || k >= int(widths.size()) || width <= 0 || width == widths[size_t(k)]) return false;
    widths[size_t(k)] = width;
    return true;
}

bool DragFixedColumn(std::vector<int>& widths, int k, int chars) {
    chars = std::max(1, chars);
    if (k < 0 || k >= int(widths.size()) || chars == widths[size_t(k)]) return false;
    // Uses the old width of k, so it must run before that is overwritten. With 10 and 5, dragging
    // the first to 12 gives 12 and 3; dragging it to 20 gives 20 and 1, and the total grows from
    // 15 to 21.
    if (k + 1 < int(widths.size()))
        widths[size_t(k) + 1] = std::max(1, widths[size_t(k) + 1] + widths[size_t(k)] - chars);
    widths[size_t(k)] = chars;
    return true;
}

TImportValueEditor ImportValueEditor(const TImportColumn& item, int rowKind) {
    if (rowKind == rkRelations && item.Option == ioRelation) return ivRelationPicker;
    // A path, an id or another add option is typed as text, so this test comes before the class
    // and object pickers; only the relation picker above ignores AddOpt.
    if (item.AddOpt != 0) return ivText;
    if (rowKind == rkClasses) return item.Option == ioParent ? ivClassPicker : ivText;
    if (item.Option == ioClass) return ivClassPicker;
    if (rowKind == rkRelations) return item.Option == ioEndObject ? ivObjectPicker : ivText;
    return item.Option == ioParent ? ivObjectPicker : ivText;
}

bool ImportPropertyPickerOption(int option) {
    return option == ioPropValue || option == ioPropText || option == ioPropBinary || option == ioParentByProp ||
           option == ioRelPropValue || option == ioRelPropText || option == ioRelPropBinary;
}

bool ApplyPickedProperty(TImportColumn& item, const TRPL_KEY& key, const std::string& name, int16_t kind) {
    if (key.IsEmpty() || key == item.OptKey) return false;
    item.OptKey = key;
    item.OptValue = name;
    item.OptPropKind = kind;
    // An update mode already chosen is kept; only an unset one becomes overwrite.
    if (item.UpdOpt == iuNone) item.UpdOpt = iuOverwrite;
    return true;
}

bool ApplyPickedRelation(TImportColumn& item, const TRPL_KEY& key, const std::string& name) {
    if (key.IsEmpty() || key == item.ConstKey) return false;
    item.ConstKey = key;
    item.ConstVal = name;
    if (item.UpdOpt == iuNone) item.UpdOpt = iuOverwrite;
    if (item.Ident == 0) item.Ident = 1;
    return true;
}

bool ApplyPickedClass(TImportColumn& item, const TRPL_KEY& key, const std::string& name) {
    if (key.IsEmpty() || key == item.ConstKey) return false;
    item.ConstKey = key;
    item.ConstVal = name;
    if (item.Ident == 0) item.Ident = 1;
    return true;
}

bool ApplyPickedObject(TImportColumn& item, const TRPL_KEY& key, const std::string& className,
                       const std::string& name) {
    if (key.IsEmpty() || key == item.ConstKey) return false;
    item.ConstKey = key;
    std::string text = className + " " + name;
    // Trims blanks at both ends only: an empty class name with Desk gives Desk, and blanks inside
    // the text stay.
    const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    item.ConstVal = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (item.Ident == 0) item.Ident = 1;
    return true;
}

}  // namespace kx
