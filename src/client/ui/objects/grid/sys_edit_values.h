#pragma once
// Storing an edited text into the records behind the system edit grid:
// property values (checked by their kind, fixed values taken from the
// allowed list), the extension, and the object's name and note.
#include <string>
#include <string_view>

#include "common/records/object_records.h"

namespace kx {

class TCheckMsgs;

// Columns 1 (DATA) and 2 (DATA_TO) take the typed value, column 3 the
// extension. An invalid text is stored as typed and its message collected;
// false then.
bool StoreSysEditPropertyText(TObjPropData& value, int column, const std::string& text, TCheckMsgs& msgs);

// The name row: on a 4.x database the own name is renamed inside the
// display name (its first occurrence only); elsewhere the display name is
// the text.
void StoreSysEditObjectName(TObjectData& object, const std::string& text, bool v4);

// Whether a property row's cell may be edited (the cell is not empty).
bool SysEditPropertyCellEditable(const TObjPropData& value, int column);

}  // namespace kx
