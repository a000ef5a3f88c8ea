#pragma once
// Refresh events of a user form: what its scripts announce, and how often a
// handler that stays busy hears the same event before it is dropped.
#include <string>

#include "client/core/session/refresh_event.h"

namespace kx {

class TfrmUFDForm;

// The data kind of an operation by its first letter, in any case: C 4,
// D 5, E 3, M 7, N 6; any other letter or none 1.
int UfdRefreshDataKind(const std::string& operation);
// The form's announcement: the record (db, id), or the whole kind when id is 0.
TRefreshEvent UfdRefreshEvent(TfrmUFDForm& form, int64_t db, int64_t id, const std::string& operation);

inline constexpr int kUfdRefreshDeliveries = 5;

}  // namespace kx
