#pragma once
// The tip of a row of the database list page.
#include <string>

#include "common/protocol/server_db_list.h"

namespace kx::mngr {

// Alias (with its description), the database text when it differs from the
// alias, user, role, and for the common database the common mark; blanks
// and line breaks at both ends removed.
std::string DatabaseRowTip(const TSrvDatabaseEntry& entry, const std::string& commonText);

}  // namespace kx::mngr
