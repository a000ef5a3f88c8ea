#pragma once
// The texts the data box window sends at log-in: the accounts' select and
// the configuration items of the last log-in and of the stored password.
// A typed user name is quoted so that it cannot add or change items.
#include <string>
#include <string_view>
#include <vector>

#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/core/object_model.h"

namespace mailvault {

// The select of the account objects the user may see, by name.
std::string AccountsSql();
// The accounts of a DATASET reply, in its row order.
std::vector<TDBMailvault> ReadAccounts(std::string_view dataset);

// "<text>" with every double quote written twice.
std::string QuotedItem(std::string_view text);
// setConfValue's item list of the last log-in's user name.
std::string LastLoginParams(std::string_view userName);
// setConfValue's item list of a user's stored password (scrambled); without
// a password the value item is left out, which removes the stored one.
std::string PasswordParams(std::string_view userName, std::string_view password);

// The display name of a security_users row: name, or user_name when empty.
std::string DisplayUserName(std::string_view dataset);

}  // namespace mailvault
