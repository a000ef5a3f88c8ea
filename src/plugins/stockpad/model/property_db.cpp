#include "plugins/stockpad/model/property_db.h"

#include "common/text/float_format.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "plugins/stockpad/model/model_text.h"
#include "plugins/stockpad/model/row_columns.h"

namespace kx::stockpad {
namespace {

int32_t PropInt(const std::string& text) {
    int value = 0;
    return TryStrToInt(text, value) ? value : 0;
}

// Numbers compare as numbers; texts that are no number only equal the same
// text, never a number.
bool SamePropFloat(const std::string& a, const std::string& b) {
    long double x = 0, y = 0;
    const bool isX = TryDotStrToExtended(a, x), isY = TryDotStrToExtended(b, y);
    if (isX && isY) return x == y;
    return !isX && !isY && SameUserText(a, b);
}

// Date-times compare as values; texts that give no date-time only equal
// the same text.
bool SamePropDateTime(const std::string& a, const std::string& b) {
    const TDateTime x = IsoStrToDateTime(TrimWhiteSpaceView(a)), y = IsoStrToDateTime(TrimWhiteSpaceView(b));
    if (x != 0 || y != 0) return x == y;
    return SameUserText(std::string(TrimWhiteSpaceView(a)), std::string(TrimWhiteSpaceView(b)));
}

}  // namespace

bool TPropValueDB::LoadFromRow(const XmlNode& row) {
    Data = GetChildNodeText(row, "DATA");
    DataTo = GetChildNodeText(row, "DATA_TO");
    Extension = GetChildNodeText(row, "EXTENSION");
    OrderID = GetChildNodeInt(row, "ORDER_ID");
    return !Data.empty();
}

bool TPropertyDB::LoadFromRow(const XmlNode& row) {
    PropertyID = GetChildNodeInt(row, "PROPERTY_ID");
    Name = GetChildNodeText(row, "NAME");
    Kind = GetChildNodeInt(row, "KIND");
    SpecialKind = GetChildNodeInt(row, "SPECIAL_KIND");
    FixedValues = GetChildNodeInt(row, "FIXED_VALUES");
    Extension = GetChildNodeText(row, "EXTENSION");
    return PropertyID != 0;
}

bool TObjectPropDB::LoadFromRow(const XmlNode& row) {
    OPropID = GetChildNodeInt(row, "OPROP_ID");
    PropertyID = GetChildNodeInt(row, "PROPERTY_ID");
    Data = GetChildNodeText(row, "DATA");
    DataTo = GetChildNodeText(row, "DATA_TO");
    Extension = GetChildNodeText(row, "EXTENSION");
    return OPropID != 0;
}

std::string TObjectPropDB::ValueText() const { return std::string(TrimControlsView(Data + " " + Extension)); }

bool TObjectPropDB::SameValue(const TObjectPropDB& a, const TObjectPropDB& b) {
    if (a.PropertyID != b.PropertyID) return false;
    // Without a known definition the values compare as texts rather than
    // counting as the same whatever they hold.
    const TPropertyDB* property = a.Property ? a.Property : b.Property;
    switch (property ? property->Kind : 0) {
        case 0:
            return SameUserText(a.Data, b.Data) && SameUserText(a.DataTo, b.DataTo);
        case 1:
        case 6:
            return PropInt(a.Data) == PropInt(b.Data) && PropInt(a.DataTo) == PropInt(b.DataTo);
        case 2:
            return SamePropFloat(a.Data, b.Data) && SamePropFloat(a.DataTo, b.DataTo);
        case 3:
        case 4:
        case 5:
            return SamePropDateTime(a.Data, b.Data) && SamePropDateTime(a.DataTo, b.DataTo);
        default:
            return true;
    }
}

bool TClassPropDB::LoadFromRow(const XmlNode& row) {
    CPropID = GetChildNodeInt(row, "CPROP_ID");
    PropertyID = GetChildNodeInt(row, "PROPERTY_ID");
    Data = GetChildNodeText(row, "DATA");
    DataTo = GetChildNodeText(row, "DATA_TO");
    return CPropID != 0;
}

std::unique_ptr<TExProp> TExProp::CreateFromClassProp(const TClassPropDB& classProp) {
    auto value = std::make_unique<TExProp>();
    value->PropertyID = classProp.PropertyID;
    value->Property = classProp.Property;
    value->Data = classProp.Data;
    value->DataTo = classProp.DataTo;
    return value;
}

std::unique_ptr<TExProp> TExProp::Copy(const TObjectPropDB& other) {
    auto value = std::make_unique<TExProp>();
    value->Assign(other);
    return value;
}

bool TExProp::Assign(const TObjectPropDB& other) {
    OPropID = other.OPropID;
    PropertyID = other.PropertyID;
    Property = other.Property;
    Data = other.Data;
    DataTo = other.DataTo;
    Extension = other.Extension;
    return PropertyID != 0;
}

}  // namespace kx::stockpad
