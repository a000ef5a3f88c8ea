#pragma once
// The property editor's save: one R for the property with its allowed values
// and, for a code-list property, the changed values of its code list, sent
// with insertProperties (new) or updateProperties (existing).
#include <cstdint>
#include <optional>
#include <string>

#include "client/core/schema/value_list_rules.h"
#include "common/records/dataset_writer.h"

namespace kx {

class TRegList;

struct TPropertyEditState {
    int DbGeneration = 4;  // 3 or 4
    uint8_t Mode = 0;      // 0 new, 1 existing
    TRPL_KEY Key;
    std::string Name, Extension, Note;
    int16_t Kind = 0, SpecialKind = 0;
    std::string MsgData, ExprData, MsgDataTo, ExprDataTo, MsgExtension, ExprExtension;
    uint8_t FlagArray = 0;
    bool FlagEmpty = false, FullText = false, FixedValues = false, StateFlag = false;
    std::optional<int32_t> RegTypeId;  // the chosen code-list type; none: a null column

    TValueList Values;
    bool ValuesChanged = false;
    // The cached code list of the chosen type.
    const TRegList* RegList = nullptr;
    bool RegListChanged = false;
};

// "(0-n)" together with a required value cannot be saved.
inline bool ArrayConflictsWithRequired(uint8_t flagArray, bool flagEmpty) {
    return flagEmpty && flagArray == 1;
}

// Expressions travel on one line: line breaks are taken out, not replaced.
std::string ExpressionOnOneLine(std::string_view text);

inline const char* PropertySaveCommand(const TPropertyEditState& s) {
    return s.Mode == 0 ? "insertProperties" : "updateProperties";
}

// The type whose cached code list must be read again after the save: the
// document inserted values into it.
std::optional<int32_t> RegListToReload(const TPropertyEditState& s);

void WritePropertyDocument(TDataSetWriter& w, const TPropertyEditState& s);
std::string PropertyDocument(const TPropertyEditState& s, TDataSetWriterOptions options = ClientDataSetOptions());

}  // namespace kx
