// What the platform tells about the logged user: the administrator level,
// the user's record and the extra options of the user's groups.
#include <ostream>

#include "common/text/text_case.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {
namespace {

// The level probes of a 4.x database in the order they are asked, each with
// the level the protocol reports once it answers (1 is the administrator).
struct TLevelProbe {
    const char* procedure;
    int level;
};
constexpr TLevelProbe kLevelProbes[] = {{"SRV_POWER", 2}, {"SRV_DESIGN", 3}, {"SRV_DBADMIN", 1}};

}  // namespace

bool TPlatform::IsUserAdmin() {
    if (!Is4x()) {
        AdminLevel = -1;
        return SelectValue("select is_admin from user_is_admin") == "1";
    }
    if (AdminLevel >= 0) return AdminLevel == 1;
    // A probe answers only at its level or above, so the first refusal ends the climb.
    int level = 0;
    for (const TLevelProbe& probe : kLevelProbes) {
        if (!ExecSQL(std::string("select res from ") + probe.procedure)) break;
        level = probe.level;
    }
    AdminLevel = level;
    return level == 1;
}

bool TPlatform::HasAccess(const std::string& table, const TRPL_KEY* key, int right) {
    if (IsUserAdmin()) return true;
    const bool top = !key || key->IsEmpty();
    std::string ignored;
    bool allowed = false;
    RunInOwnTransaction(*this, ignored, true, [&] {
        TPlatformSQL q(*this, "select has_access from user_has_access(:T, :DB, :ID, :R)");
        BindTexts(q, {{"T", AsciiLowerCase(table)}});
        if (top) {
            q.ParamByName("DB").SetNull();
            q.ParamByName("ID").SetNull();
        } else {
            q.ParamByName("DB").SetAsInt64(key->DbID);
            q.ParamByName("ID").SetAsInt64(key->ID);
        }
        q.ParamByName("R").SetAsInt64(right);
        q.ExecQuery();
        allowed = !q.Eof() && !q.Fields(0).GetIsNull() && q.Fields(0).GetAsTrimString() == "1";
        q.Close();
        return true;
    });
    return allowed;
}

bool TPlatform::IsUserDesigner() {
    constexpr int kDesignerLevel = 3;
    return IsUserAdmin() || (Is4x() && AdminLevel == kDesignerLevel);
}

void TPlatform::GetUserInfo(const std::string& userName, TUserInfo& info) {
    info = TUserInfo{};
    const auto bindUser = [&](TIBSQL& q) { BindTexts(q, {{"U", userName}}); };
    std::string ignored;
    TOwnTransaction tr(*this);
    try {
        ForEachRow(
            *this, "select GROUP_NAME, NAME, OBJECT_ID, UN_NT from SECURITY_USERS where USER_NAME = :U",
            [&](TIBSQL& q) {
                info.GroupName = FieldText(q, 0);
                info.CommonName = FieldText(q, 1);
                info.ObjectID = FieldText(q, 2);
                info.NTName = FieldText(q, 3);
            },
            bindUser);
        ForEachRow(
            *this, "select DATA from CONF_USER where USER_NAME = :U and SECTION = 'RIGHTS' and NAME = 'UI'",
            [&](TIBSQL& q) { info.UIRights = FieldText(q, 0); }, bindUser);
    } catch (const std::exception&) {
        // a database without these tables or columns has no such values
    }
    tr.FinishRead(true, ignored);
}

bool TPlatform::GetUserExtraOptions(const std::string& userName, std::ostream& out) {
    const bool admin = IsUserAdmin();
    if (Is4x()) return admin;  // groups of 4.x databases carry no key to name their options by
    std::string ignored;
    TOwnTransaction tr(*this);
    try {
        bool first = true;
        ForEachRow(
            *this,
            "select S.DEFINITION from SELECTIONS S join SECURITY_MEMBERS M on S.NAME = '_EXTRAOPTIONS_' || "
            "M.SECURITY_GROUPS_DB || '_' || M.SECURITY_GROUPS_ID where M.USER_NAME = :U order by S.NAME desc",
            [&](TIBSQL& q) {
                if (first && !q.Fields(0).GetIsNull()) q.Fields(0).SaveToStream(out);
                first = false;
            },
            [&](TIBSQL& q) { BindTexts(q, {{"U", userName}}); });
    } catch (const std::exception&) {
        // no options then
    }
    tr.FinishRead(true, ignored);
    return admin;
}

}  // namespace kx
