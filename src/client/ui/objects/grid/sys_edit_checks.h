#pragma once
// The checks a system edit runs over its rows before it is posted: required
// values, values that do not convert to their kind, reversed intervals and
// the definitions' rule expressions; required links without an end.
#include "common/records/object_records.h"

namespace kx {

class TCheckMsgs;

// Adds the first failing check's message; true when the value passes.
bool CheckSysEditPropertyValue(const TObjPropData& value, TCheckMsgs& msgs);
bool CheckSysEditRelation(const TObjRelData& link, TCheckMsgs& msgs);

}  // namespace kx
