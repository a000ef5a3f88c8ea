// The writing operations of the security engine: the update document and
// the copy of object rights. An update runs in one transaction; account
// changes wait for its end and a made account is dropped again when the
// update fails after all.
#include <algorithm>

#include "common/records/security_items.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"
#include "server/db/db_errors.h"
#include "server/db/ib_database.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/security/security_engine4.h"

namespace kx {
namespace {

using TKind = TSecurityEngine4::TKind;

// Where each kind's rights live and how an update entry names them.
struct TRightsSection {
    std::string_view Section, Entry, Table;
    std::vector<std::string_view> Items;  // SOL_ID (from sol) and/or the id column
    std::vector<std::string_view> Rights;
};

const TRightsSection kRightsSections[] = {
    {"SECURITY_CLASSES", "CLASS", "SECURITY_CLASSES", {"SOL_ID", "CLASS_ID"},
     {"R_SELECT", "R_UPDATE", "R_INSDEL", "R_MOVE"}},
    {"SECURITY_PROPERTIES", "PROPERTY", "SECURITY_PROPERTIES", {"PROPERTY_ID"}, {"R_SELECT", "R_UPDATE"}},
    {"SECURITY_RELATIONS", "RELATION", "SECURITY_RELATIONS", {"RELATION_ID"}, {"R_SELECT", "R_UPDATE"}},
    {"SECURITY_TEMPLATES", "TEMPLATE", "SECURITY_TEMPLATES", {"SOL_ID", "TEMPLATE_ID"}, {"R_ACCESS"}},
    {"SECURITY_SOLUTIONS", "SOLUTION", "SECURITY_SOLUTIONS", {"SOL_ID"}, {"R_ACCESS"}},
    {"SECURITY_OBJECTS", "OBJECT", "SECURITY_OBJECTS", {"OBJECT_ID"}, {"R_SELECT", "R_UPDATE", "R_INSDEL", "R_MOVE"}},
};

// A user or role name as a quoted SQL identifier.
std::string Identifier(const std::string& name) {
    std::string out = "\"";
    for (const char c : AsciiUpperCase(TrimWhiteSpace(name))) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : std::string(separator)) + part;
    return out;
}

// Binds a text, NULL when it is empty.
void BindTextOrNull(TIBSQL& q, std::string_view name, const std::string& value) {
    if (value.empty()) q.ParamByName(name).SetNull();
    else q.ParamByName(name).SetAsString(value);
}

std::vector<std::string> RolesOf(TPlatform& p, const std::string& user) {
    std::vector<std::string> roles;
    ForEachRow(
        p,
        "select RDB$RELATION_NAME from RDB$USER_PRIVILEGES where RDB$USER = :U and RDB$PRIVILEGE = 'M' and "
        "RDB$RELATION_NAME <> 'KXSERVER'",
        [&](TIBSQL& q) { roles.push_back(TrimWhiteSpace(q.Fields(0).GetAsString())); },
        [&](TIBSQL& q) { BindTexts(q, {{"U", user}}); });
    return roles;
}

bool IsRealRole(const std::string& role) {
    const std::string r = AsciiUpperCase(TrimWhiteSpace(role));
    return !r.empty() && r != "PUBLIC";
}

// The roles a user of that role holds: a designer's and an administrator's
// SQL runs with the companion role DESIGN_SQL, which nobody else holds.
std::vector<std::string> RolesWith(const std::string& role) {
    const std::string r = AsciiUpperCase(TrimWhiteSpace(role));
    if (!IsRealRole(r)) return {};
    if (r == "DESIGN" || r == "DBADMIN") return {r, "DESIGN_SQL"};
    return {r};
}

// Grants the user what RolesWith(role) gives and revokes every other role he holds.
void GiveRoles(TPlatform& p, const std::string& user, const std::string& role) {
    const std::vector<std::string> held = RolesOf(p, user), wanted = RolesWith(role);
    const auto in = [](const std::vector<std::string>& list, const std::string& r) {
        return std::find(list.begin(), list.end(), r) != list.end();
    };
    for (const std::string& r : held)
        if (!in(wanted, r)) ExecCount(p, "revoke " + Identifier(r) + " from " + Identifier(user));
    for (const std::string& r : wanted)
        if (!in(held, r)) ExecCount(p, "grant " + Identifier(r) + " to " + Identifier(user));
}

// The row of SECURITY_USERS: every field, or only those the entry gives.
void WriteUserRow(TPlatform& p, const TScUser& u, bool exists, bool onlyGiven) {
    struct TField {
        std::string_view column;
        bool given;
    };
    const TField fields[] = {{"GROUP_NAME", !u.MissingGroupName}, {"FLAG_GROUP", !u.MissingIsGroup},
                             {"NAME", !u.MissingFullName},        {"OBJECT_ID", !u.MissingObjectId},
                             {"NOTE", !u.MissingNote}};
    std::vector<std::string> columns;
    for (const TField& f : fields)
        if (!onlyGiven || f.given || !exists) columns.emplace_back(f.column);
    std::string sql;
    if (exists) {
        if (columns.empty()) return;
        std::vector<std::string> sets;
        for (const std::string& c : columns) sets.push_back(c + " = :" + c);
        sql = "update SECURITY_USERS set " + Join(sets, ", ") + " where USER_NAME = :USER_NAME";
    } else {
        std::vector<std::string> values;
        for (const std::string& c : columns) values.push_back(":" + c);
        sql = "insert into SECURITY_USERS (USER_NAME, " + Join(columns, ", ") + ") values (:USER_NAME, " +
              Join(values, ", ") + ")";
    }
    TPlatformSQL q(p, sql);
    q.ParamByName("USER_NAME").SetAsString(u.UserName);
    for (const std::string& c : columns) {
        if (c == "GROUP_NAME") BindTextOrNull(q, c, u.GroupName);
        else if (c == "NAME") BindTextOrNull(q, c, u.FullName);
        else if (c == "NOTE") BindTextOrNull(q, c, u.Note);
        else if (c == "FLAG_GROUP") q.ParamByName(c).SetAsInteger(u.IsGroup);
        else if (u.ObjectId == 0) q.ParamByName(c).SetNull();
        else q.ParamByName(c).SetAsInteger(u.ObjectId);
    }
    q.ExecQuery();
    q.Close();
}

void WriteUISetting(TPlatform& p, const TScUser& u) {
    const std::string ui = std::to_string(u.UI);
    if (ExecBound(p, "update CONF_USER set DATA = :D where USER_NAME = :U and SECTION = 'RIGHTS' and NAME = 'UI'",
                  {{"D", ui}, {"U", u.UserName}}) == 0)
        ExecBound(p, "insert into CONF_USER (USER_NAME, SECTION, NAME, DATA) values (:U, 'RIGHTS', 'UI', :D)",
                  {{"D", ui}, {"U", u.UserName}});
}

}  // namespace

bool TSecurityEngine4::UpdateUsers(const XmlNode& section, std::string& errorText,
                                   std::vector<TAccountCall>& accounts) {
    const std::vector<XmlNode> entries = section.children();
    const std::vector<std::string> names = entries.empty() ? std::vector<std::string>() : UserNames();
    bool ok = true;
    try {
        for (const XmlNode& entry : entries) {
            TScUser u;
            if (!u.LoadFromNode(entry) || u.UserName.size() > 31) {
                errorText += "PARSE ERROR: " + entry.name() + "\\n";
                ok = false;
                continue;
            }
            const bool exists = ExistsRow(u.UserName);
            const bool listed = std::any_of(names.begin(), names.end(),
                                            [&](const std::string& n) { return SameTextUser(n, u.UserName); });
            const bool isUser = u.IsGroup == 0;
            switch (u.State) {
            case 1: {
                if (!u.MissingIsGroup && isUser && !u.MissingPassword && !TrimWhiteSpace(u.Password).empty())
                    accounts.push_back({u.UserName, u.Password, listed});
                GiveRoles(p_, u.UserName, u.MissingRole ? std::string() : u.Role);
                WriteUserRow(p_, u, exists, true);
                WriteUISetting(p_, u);
                break;
            }
            case 2:
                if (isUser && !listed) {
                    if (u.Password.empty()) {
                        errorText += "ACCOUNT: the new user " + u.UserName + " has no password\\n";
                        ok = false;
                        continue;
                    }
                    accounts.push_back({u.UserName, u.Password, false});
                }
                if (isUser) GiveRoles(p_, u.UserName, u.Role);
                WriteUserRow(p_, u, exists, false);
                WriteUISetting(p_, u);
                break;
            case 3:
                // Firebird keeps privileges in system tables that take no
                // DELETE: they go by REVOKE. The account stays.
                for (const std::string& held : RolesOf(p_, u.UserName))
                    ExecCount(p_, "revoke " + Identifier(held) + " from " + Identifier(u.UserName));
                ExecCount(p_, "revoke all on all from " + Identifier(u.UserName));
                ExecBound(p_, "delete from SECURITY_USERS where USER_NAME = :U", {{"U", u.UserName}});
                break;
            default: break;
            }
        }
    } catch (const std::exception& e) {
        errorText += "EXCEPT: " + OneLineError(e.what()) + "\\n";
        return false;
    }
    return ok;
}

bool TSecurityEngine4::ExistsRow(const std::string& user) {
    bool found = false;
    ForEachRow(
        p_, "select 1 from SECURITY_USERS where USER_NAME = :U", [&](TIBSQL&) { found = true; },
        [&](TIBSQL& q) { BindTexts(q, {{"U", user}}); });
    return found;
}

bool TSecurityEngine4::UpdateRights(const XmlNode& section, TKind kind, std::string& errorText) {
    const TRightsSection& s = kRightsSections[kind];
    bool ok = true;
    try {
        for (const XmlNode& user : section.children("USER")) {
            const std::string name = user.attr("name");
            for (const XmlNode& entry : user.children()) {
                TSecRightsItem item(static_cast<TSecurityTableType>(kind));
                if (entry.name() != s.Entry || !item.LoadFromNode(entry)) {
                    errorText += "PARSE ERROR: " + entry.name() + "\\n";
                    ok = false;
                    continue;
                }
                std::vector<std::string> keyConds, rightSets, columns, values;
                for (std::string_view c : s.Items) keyConds.push_back(std::string(c) + " = :" + std::string(c));
                for (std::string_view c : s.Rights) rightSets.push_back(std::string(c) + " = :" + std::string(c));
                std::string sql;
                switch (item.State) {
                case 1:
                    sql = "update " + std::string(s.Table) + " set " + Join(rightSets, ", ") +
                          " where USER_NAME = :USER_NAME and " + Join(keyConds, " and ");
                    break;
                case 2:
                    columns = {"USER_NAME"};
                    for (std::string_view c : s.Items) columns.emplace_back(c);
                    for (std::string_view c : s.Rights) columns.emplace_back(c);
                    for (const std::string& c : columns) values.push_back(":" + c);
                    sql = "insert into " + std::string(s.Table) + " (" + Join(columns, ", ") + ") values (" +
                          Join(values, ", ") + ")";
                    break;
                case 3:
                    sql = "delete from " + std::string(s.Table) + " where USER_NAME = :USER_NAME and " +
                          Join(keyConds, " and ");
                    break;
                default: continue;
                }
                TPlatformSQL q(p_, sql);
                q.ParamByName("USER_NAME").SetAsString(name);
                for (std::string_view c : s.Items)
                    q.ParamByName(c).SetAsInteger(c == "SOL_ID" ? item.SolId
                                                  : kind == TKind::Solutions ? item.SolId
                                                                             : item.Id);
                for (size_t i = 0; i < s.Rights.size(); ++i)
                    if (q.FindParam(s.Rights[i])) q.ParamByName(s.Rights[i]).SetAsInteger(item.Rights[i]);
                q.ExecQuery();
                q.Close();
            }
        }
    } catch (const std::exception& e) {
        errorText += std::string(kind == TKind::Objects ? "EXCEPT:" : "EXCEPT: ") + OneLineError(e.what()) + "\\n";
        return false;
    }
    return ok;
}

bool TSecurityEngine4::UpdateSecurity(std::string_view document, std::string& errorText) {
    errorText.clear();
    const XmlDocument doc = LoadXMLDocumentFromStream(document);
    if (!HasDocumentElement(doc)) {
        errorText = "Invalid or empty security document";
        return false;
    }
    std::vector<TAccountCall> accounts;
    std::vector<std::string> made;
    bool ok = true;
    try {
        TOwnTransaction tr(p_);
        for (const XmlNode& section : doc.root().children()) {
            const std::string name = section.name();
            if (name == "USERS") ok = UpdateUsers(section, errorText, accounts);
            else
                for (int k = 0; k < KindCount; ++k)
                    if (name == kRightsSections[k].Section)
                        ok = UpdateRights(section, static_cast<TKind>(k), errorText);
            if (!ok) break;
        }
        // The accounts last: a refused one undoes the whole document.
        for (size_t i = 0; ok && i < accounts.size(); ++i) {
            const TAccountCall& a = accounts[i];
            TIBDatabase* db = p_.GetDatabase();
            if (a.Modify ? db->ModifyUser(a.User, a.Password, "", "", "") : db->AddUser(a.User, a.Password, "", "", "")) {
                if (!a.Modify) made.push_back(a.User);
                continue;
            }
            errorText += "ACCOUNT: " + a.User + ": " + OneLineError(db->GetLastError()) + "\\n";
            ok = false;
        }
        std::string commitError;
        ok = tr.Finish(ok, commitError) && ok;
        if (!commitError.empty()) errorText = "TRANSACTION: " + commitError + "\\n" + errorText;
    } catch (const std::exception& e) {
        errorText += "EXCEPT: " + OneLineError(e.what()) + "\\n";
        ok = false;
    }
    if (!ok)
        for (const std::string& user : made) p_.GetDatabase()->DeleteUser(user, "", "", "", "");
    return ok && errorText.empty();
}

bool TSecurityEngine4::CopyObjectRights(std::string_view document, const std::string& kind, std::string& errorText) {
    errorText.clear();
    const XmlDocument doc = LoadXMLDocumentFromStream(document);
    if (!HasDocumentElement(doc)) {
        errorText = kInvalidRecordList;
        return false;
    }
    const XmlNode source = doc.root().selectOne("COPY_FROM/R");
    if (!source) return true;
    if (AsciiLowerCase(kind) != "objects") {
        errorText = kInvalidRecordList;
        return true;
    }
    const int64_t sourceId = ElementInt(source, "RPL_GUID_ID");
    return RunInOwnTransaction(p_, errorText, false, [&] {
        for (const XmlNode& target : doc.root().select("COPY_TO/R")) {
            const int64_t id = ElementInt(target, "RPL_GUID_ID");
            if (id == sourceId) continue;
            TPlatformSQL del(p_, "delete from SECURITY_OBJECTS where OBJECT_ID = :T");
            del.ParamByName("T").SetAsInt64(id);
            del.ExecQuery();
            del.Close();
            TPlatformSQL copy(p_,
                              "insert into SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT, R_UPDATE, R_INSDEL, "
                              "R_MOVE) select USER_NAME, cast(:T as integer), R_SELECT, R_UPDATE, R_INSDEL, R_MOVE "
                              "from SECURITY_OBJECTS where OBJECT_ID = :S");
            copy.ParamByName("T").SetAsInt64(id);
            copy.ParamByName("S").SetAsInt64(sourceId);
            copy.ExecQuery();
            copy.Close();
        }
        return true;
    });
}

}  // namespace kx
