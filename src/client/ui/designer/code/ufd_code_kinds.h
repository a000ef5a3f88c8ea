#pragma once
// Which controls may carry a calculated value and which may be the source
// of an update's "modified" condition, by their type codes.
#include <string>

namespace kx {

struct TComponentText;

bool IsCalculableKind(int typeCode);
bool IsConditionSourceKind(int typeCode);
bool IsCalculableControl(const TComponentText* control);
bool IsConditionSourceControl(const TComponentText* control);

}  // namespace kx
