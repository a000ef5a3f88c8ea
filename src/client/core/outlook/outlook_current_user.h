#pragma once
// Who the synchronising user is: the person object whose property -196 holds
// the database user of the connection. The wizard stops unless exactly one
// object matches.
#include <string>

#include "common/records/rpl_key.h"

namespace kx {

// Request state of the current-user query.
inline constexpr int kOutlSyncStateUser = 13;

struct TOutlookCurrentUser {
    TRPL_KEY Key;      // empty: none found, or several
    std::string Name;  // "#" when several objects match
    bool Several() const { return Name == "#"; }
    bool Found() const { return !Key.IsEmpty(); }
};

std::string CurrentUserSelect(int solId);
// The answer to that query; an unreadable answer counts as no match.
TOutlookCurrentUser ReadCurrentUser(const std::string& stream, int solId);

}  // namespace kx
