// The security groups of users on 3.x databases: the quoted owner list of a
// user for IN (...) conditions, and the groups of several users. 4.x
// databases keep their groups elsewhere.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

constexpr const char* kGroupsOfUser =
    "select G.RPL_GUID_DB, G.RPL_GUID_ID, G.NAME from SECURITY_MEMBERS M join SECURITY_GROUPS G on "
    "G.RPL_GUID_DB=M.SECURITY_GROUPS_DB and G.RPL_GUID_ID=M.SECURITY_GROUPS_ID where "
    "upper(M.USER_NAME)=upper(:USER_NAME) order by G.NAME";

// Calls group(q) for each group of the user (3.x), inside the caller's transaction.
void ForEachGroupOf(TPlatform& p, const std::string& user, const std::function<void(TIBSQL&)>& group) {
    ForEachRow(p, kGroupsOfUser, group, [&](TIBSQL& q) { BindTexts(q, {{"USER_NAME", user}}); });
}

}  // namespace

std::vector<std::string> TPlatform::UserGroupNames(const std::string& userName) {
    std::vector<std::string> names{userName};
    if (Is4x()) return names;
    std::string error;
    RunInOwnTransaction(*this, error, true, [&] {
        ForEachGroupOf(*this, userName, [&](TIBSQL& q) { names.push_back(FieldText(q, 2)); });
        return true;
    });
    return names;
}

void TPlatform::GetUserGroupsSQLList(const std::string& userName, std::string& list) {
    list.clear();
    for (const std::string& name : UserGroupNames(userName)) list += (list.empty() ? "" : ",") + SqlQuoted(name);
}

bool TPlatform::GetGroupsOfUsers(const std::vector<std::string>& userNames, std::vector<std::string>& groups, bool keys,
                                 std::string& errorText) {
    groups.clear();
    if (Is4x()) {
        errorText = "UNSUPPORTED";
        return false;
    }
    std::set<std::string> seen;
    return RunInOwnTransaction(*this, errorText, true, [&] {
        for (const std::string& user : userNames)
            ForEachGroupOf(*this, user, [&](TIBSQL& q) {
                const std::string item = keys ? FieldText(q, 0) + "," + FieldText(q, 1) : FieldText(q, 2);
                if (seen.insert(item).second) groups.push_back(item);
            });
        return true;
    });
}

}  // namespace kx
