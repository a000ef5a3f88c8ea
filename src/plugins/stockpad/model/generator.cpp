#include "plugins/stockpad/model/generator.h"

#include "plugins/stockpad/model/row_columns.h"

namespace kx::stockpad {

bool TGenerator::LoadFromRow(const XmlNode& row) {
    const bool usable = TObjectDB::LoadFromRow(row);
    Prefix = GetChildNodeText(row, "PRED");
    Suffix = GetChildNodeText(row, "PRIP");
    Value = GetChildNodeInt(row, "HODNOTA");
    ValuePropID = GetChildNodeInt(row, "HODNOTA_ID");
    Side = GetChildNodeText(row, "STRANA");
    Width = GetChildNodeInt(row, "POCET");
    PadChar = GetChildNodeText(row, "ZNAK");
    Selected = GetChildNodeInt(row, "SELECTED") == 1;
    StartValue = Value;
    return usable;
}

}  // namespace kx::stockpad
