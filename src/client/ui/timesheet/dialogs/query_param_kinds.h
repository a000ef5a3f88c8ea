#pragma once
// The kind list of the query parameter dialog: thirteen entries, six record
// picker kinds (integer with a special) and seven value types, and the
// rule an identifier must keep.
#include <string>
#include <string_view>

#include "common/templates/reports/query_param.h"

namespace kx {

inline constexpr int kQueryParamKindEntries = 13;
// The entry of a parameter; -1 (none) for string-set and sql, which have
// no entry.
int QueryParamKindIndex(const TQueryParam& param);
// Stores the entry's kind and special; without an entry (-1) the
// parameter keeps both, so that a string-set or sql parameter confirmed
// unchanged stays what it was.
void ApplyQueryParamKindIndex(TQueryParam& param, int index);
// The enumeration page applies to all but the pickers (0..5) and text (7);
// the format controls to float, datetime, date and time (9..12).
bool KindHasEnumerations(int index);
bool KindHasFormats(int index);
// Not empty after trimming and starting with an ASCII letter.
bool IsQueryParamIdentifier(std::string_view text);

}  // namespace kx
