/*
 * Decides whether the connected user may touch a stored item, by comparing its owner with the
 * names the platform lists for that user. RequireOwnerReachable turns a refusal from
 * OwnerReachable into an exception, so callers place it ahead of their own SQL.
 */
#include "server/platform/templates/stored_item_owners.h"

#include <algorithm>
#include <cctype>

#include "common/templates/template_kinds.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

std::string ConnectionUserName(TPlatform& platform) {
    return SelectText(platform, "select " + platform.ActingUserSql() + " from RDB$DATABASE");
}

std::vector<std::string> ReachableOwners(TPlatform& platform) {
    return platform.UserGroupNames(ConnectionUserName(platform));
}

bool HoldsStoredSql(const std::string& extension) {
    const TTemplateKind kind = TemplateKindFromExt(extension);
    return kind == tkQuery || kind == tkDBSetup;
}

bool SameOwner(const std::string& a, const std::string& b) {
    // The size test must come first, because this form of std::equal reads b for as many
    // characters as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool OwnerReachable(TPlatform& platform, const std::string& owner) {
    // Common items and administrators are settled here, without fetching the user's name and
    // groups from the platform.
    if (owner.empty() || platform.IsUserAdmin()) return true;
    const std::vector<std::string> owners = ReachableOwners(platform);
    return std::any_of(owners.begin(), owners.end(), [&](const std::string& o) { return SameOwner(o, owner); });
}

void RequireOwnerReachable(TPlatform& platform, const std::string& owner) {
    if (!OwnerReachable(platform, owner)) throw EDBError(kStoredItemAccessDenied);
}

}  // namespace kx
