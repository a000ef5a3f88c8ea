#pragma once
// A number generator of documents: prefix, counter and suffix, the counter
// filled up to a width on one side.
#include <cstdint>
#include <string>

#include "plugins/stockpad/model/object_db.h"

namespace kx::stockpad {

class TGenerator : public TObjectDB {
public:
    std::string Prefix;  // PRED
    std::string Suffix;  // PRIP
    int32_t StartValue = 0;  // the counter as loaded
    int32_t Value = 0;  // HODNOTA: the last number given
    int32_t ValuePropID = 0;  // HODNOTA_ID: the row the counter is written back to
    std::string Side;  // STRANA: "zleva" fills up on the left
    int32_t Width = 0;  // POCET
    std::string PadChar;  // ZNAK: added once per missing position
    bool Selected = false;  // SELECTED: the generator stored for the mode
    // The counter's text as loaded: the save writes the counter only while
    // the database still holds it.
    std::string LoadedValue;

    bool LoadFromRow(const XmlNode& row) override;

    // The next number: the counter grows by one.
    std::string NextNumber();
    // Prefix, the counter filled up to the width with the fill text on its
    // side ("zleva": in front), suffix; a longer number is not cut.
    std::string FormatNumber() const;
    void Reset() { Value = StartValue; }

    // No report row; the counter's statement.
    bool WriteReportRow(XmlNode row) override;
    bool WriteStatements(XmlNode script) override;
};

}  // namespace kx::stockpad
