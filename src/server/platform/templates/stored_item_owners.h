#pragma once
// Who may reach a stored template or selection: an administrator every one;
// anybody else the common ones (no owner), his own and his groups'. The
// server checks this itself before every read by owner and every write.
#include <string>
#include <vector>

namespace kx {

class TPlatform;

inline constexpr const char* kStoredItemAccessDenied = "exception 3 EXCEPTION: Access denied";

// The user of the platform's database connection.
std::string ConnectionUserName(TPlatform& platform);
// The connection user's name and his groups' (3.x), for owner lists.
std::vector<std::string> ReachableOwners(TPlatform& platform);
// Whether owner (empty: common) is reachable; letter case ignored.
bool OwnerReachable(TPlatform& platform, const std::string& owner);
// Raises EDBError kStoredItemAccessDenied when it is not.
void RequireOwnerReachable(TPlatform& platform, const std::string& owner);
// Whether templates of the extension hold SQL that the server runs (query
// templates, setup scripts); letter case ignored.
bool HoldsStoredSql(const std::string& extension);
// Letter case ignored (ASCII).
bool SameOwner(const std::string& a, const std::string& b);

}  // namespace kx
