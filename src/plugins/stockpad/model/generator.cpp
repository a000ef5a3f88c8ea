/*
 * Loads a document number generator and forms its numbers; NextNumber advances the counter in
 * memory only, and FormatNumber leaves it unchanged.
 */
#include "plugins/stockpad/model/generator.h"

#include <algorithm>

#include "common/text/text_case.h"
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
    LoadedValue = GetChildNodeText(row, "HODNOTA");
    // Remembered so that Reset can take back numbers given since the load.
    StartValue = Value;
    return usable;
}

std::string TGenerator::NextNumber() {
    ++Value;
    return FormatNumber();
}

std::string TGenerator::FormatNumber() const {
    std::string number = std::to_string(Value);
    std::string fill;
    // Counter 42 with width 5 and fill text "0" gets "000": "00042" for "zleva", otherwise
    // "42000". The max keeps a negative width from becoming a huge unsigned limit.
    for (size_t i = number.size(); i < static_cast<size_t>(std::max(Width, 0)); ++i) fill += PadChar;
    number = SameTextAscii(Side, "zleva") ? fill + number : number + fill;
    return Prefix + number + Suffix;
}

}  // namespace kx::stockpad
