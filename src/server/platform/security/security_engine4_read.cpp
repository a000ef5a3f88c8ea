// The reading operations of the security engine: the security document and
// the groups with their members.
#include <algorithm>
#include <functional>
#include <ostream>

#include "common/records/dataset_writer.h"
#include "common/records/security_items.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"
#include "server/db/db_errors.h"
#include "server/db/ib_database.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/security/security_engine4.h"

namespace kx {
namespace {

using TKind = TSecurityEngine4::TKind;

constexpr std::string_view kKindNames[] = {"classes", "props", "rels", "templates", "solutions", "objects"};
constexpr std::string_view kKeyNames[] = {"class", "prop", "rel", "template", "solution", "object"};
constexpr size_t kObjectPathLength = 255;

int32_t ToInt(const std::string& text) {
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// "first,second" or "second" alone; true when second is not 0.
bool ParseKeyPair(const std::string& value, std::pair<int32_t, int32_t>& pair) {
    const size_t comma = value.find(',');
    pair = comma == std::string::npos ? std::make_pair(0, ToInt(value))
                                      : std::make_pair(ToInt(value.substr(0, comma)), ToInt(value.substr(comma + 1)));
    return pair.second != 0;
}

std::string Attr(std::string_view name, const std::string& value) {
    return " " + std::string(name) + "=\"" + XmlAttrValue(value) + "\"";
}
std::string Attr(std::string_view name, int64_t value) { return Attr(name, std::to_string(value)); }
std::string AttrIfSet(std::string_view name, int64_t value) { return value ? Attr(name, value) : std::string(); }

std::string CDataElement(std::string_view name, const std::string& text) {
    return "<" + std::string(name) + ">" + CDataSection(text) + "</" + std::string(name) + ">";
}
std::string TextElement(std::string_view name, const std::string& text) {
    return "<" + std::string(name) + ">" + XmlAttrValue(text) + "</" + std::string(name) + ">";
}

std::string Text(TIBSQL& q, int i) { return q.Fields(i).GetIsNull() ? std::string() : TrimRightWhiteSpace(q.Fields(i).GetAsString()); }
int64_t Int(TIBSQL& q, int i) { return q.Fields(i).GetIsNull() ? 0 : q.Fields(i).GetAsInt64(); }

// Binds the parameters a listing's text names.
struct TBinds {
    int32_t Sol = 0;
    std::pair<int32_t, int32_t> Key{};
    std::string User;
    void operator()(TIBSQL& q) const {
        if (q.FindParam("SOL")) q.ParamByName("SOL").SetAsInteger(Sol);
        if (q.FindParam("K1")) q.ParamByName("K1").SetAsInteger(Key.first);
        if (q.FindParam("K2")) q.ParamByName("K2").SetAsInteger(Key.second);
        if (q.FindParam("UF")) q.ParamByName("UF").SetAsString(User);
    }
};

// One rights element: consecutive rows of one user share a USER element.
// The first column is the user, the last `digits` columns the rights.
struct TRightsListing {
    std::string Element, Attributes, Entry;
    std::function<std::string(TIBSQL&)> EntryAttributes;
    int Digits;
};

}  // namespace

bool TSecurityEngine4::ParseRequest(const std::string& params, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    SolId = ToInt(ParamValue(list, "SOL_ID"));
    UserFilter = TrimWhiteSpace(ParamValue(list, "user"));
    Kinds.fill(false);
    Keys.fill({0, 0});
    const std::string scope = AsciiLowerCase(ParamValue(list, "scope"));
    if (scope.empty() || scope == "all") Scope = TScope::All;
    else if (scope == "key") Scope = TScope::Key;
    else if (scope == "none") Scope = TScope::None;
    else {
        errorText = "SECURITY: invalid Scope";
        return false;
    }
    if (Scope == TScope::None) return true;
    if (Scope == TScope::All) {
        const std::string kinds = AsciiLowerCase(ParamValue(list, "kind"));
        for (size_t k = 0; k < KindCount; ++k) Kinds[k] = kinds.empty();
        size_t start = 0;
        while (!kinds.empty() && start <= kinds.size()) {
            const size_t comma = std::min(kinds.find(',', start), kinds.size());
            const std::string_view item = std::string_view(kinds).substr(start, comma - start);
            for (size_t k = 0; k < KindCount; ++k)
                if (item == kKindNames[k]) Kinds[k] = true;
            start = comma + 1;
        }
    } else {
        for (size_t k = 0; k < KindCount; ++k) Kinds[k] = ParseKeyPair(ParamValue(list, kKeyNames[k]), Keys[k]);
    }
    if (std::none_of(Kinds.begin(), Kinds.end(), [](bool b) { return b; })) {
        errorText = "SECURITY: No valid Kind";
        return false;
    }
    return true;
}

std::vector<std::string> TSecurityEngine4::UserNames() {
    TIBDatabaseInfo info(p_.GetDatabase());
    return info.GetUserNames();
}

// The names a listed user is found among: the engine's accounts and the name
// this connection logged in with. The embedded engine opens a database for a
// name without an account (SYSDBA among them), and that name plainly exists.
std::vector<std::string> TSecurityEngine4::ListedNames() {
    std::vector<std::string> names = UserNames();
    const std::string own = p_.LoginUserName();
    if (!own.empty() &&
        std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameTextUser(n, own); }))
        names.push_back(own);
    return names;
}

void TSecurityEngine4::ListUsers(std::string& out) {
    std::vector<std::string> names = ListedNames();
    const bool single = names.size() == 1 && names[0] != "SYSDBA";
    struct TRow {
        std::string Name, Group, Note, FullName, UI, Role;
        int64_t System = 0, FlagGroup = 0, ObjectId = 0;
    };
    std::vector<TRow> rows;
    ForEachRow(
        p_,
        "select U.USER_NAME, U.GROUP_NAME, U.NOTE, U.SYSTEM_FLAG, U.FLAG_GROUP, U.NAME, U.OBJECT_ID, C.DATA "
        "from SECURITY_USERS U left join CONF_USER C on C.USER_NAME = U.USER_NAME and C.SECTION = 'RIGHTS' "
        "and C.NAME = 'UI'" + std::string(UserFilter.empty() ? "" : " where U.USER_NAME = :UF") +
            " order by U.FLAG_GROUP, U.USER_NAME",
        [&](TIBSQL& q) {
            rows.push_back({Text(q, 0), Text(q, 1), Text(q, 2), Text(q, 5), Text(q, 7), {}, Int(q, 3), Int(q, 4),
                            Int(q, 6)});
        },
        TBinds{.User = UserFilter});
    for (TRow& row : rows)
        ForEachRow(
            p_,
            "select first 1 RDB$RELATION_NAME from RDB$USER_PRIVILEGES where RDB$USER = :UF and "
            "RDB$PRIVILEGE = 'M' and RDB$RELATION_NAME not in ('KXSERVER', 'DESIGN_SQL')",
            [&](TIBSQL& q) { row.Role = TrimWhiteSpace(Text(q, 0)); }, TBinds{.User = row.Name});
    // The engine's administrator may do everything without a role granted.
    for (TRow& row : rows)
        if (row.Role.empty() && row.FlagGroup == 0 && SameTextUser(row.Name, "SYSDBA")) row.Role = "DBADMIN";
    if (rows.empty() && UserFilter.empty()) return;
    out += "<USERS>\r\n";
    bool filterMatched = false;
    for (const TRow& row : rows) {
        filterMatched = true;
        out += "<USER" + Attr("name", row.Name) + (row.Group.empty() ? "" : Attr("group", row.Group)) +
               AttrIfSet("flag_group", row.FlagGroup) + AttrIfSet("object", row.ObjectId) +
               (row.UI.empty() ? "" : Attr("UI", row.UI)) + AttrIfSet("system_flag", row.System) + ">";
        out += CDataElement("NAME", row.FullName) + CDataElement("NOTE", row.Note);
        if (!row.Role.empty()) out += TextElement("ROLE", row.Role);
        if (single) {
            out += TextElement("EXISTS", "3");
        } else {
            const auto it = std::find_if(names.begin(), names.end(),
                                         [&](const std::string& n) { return SameTextUser(n, row.Name); });
            if (it != names.end()) {
                out += TextElement("EXISTS", "1");
                names.erase(it);
            }
        }
        out += "</USER>\r\n";
    }
    const auto added = [&](const std::string& name, const char* code) {
        out += "<USER" + Attr("name", name) + ">" + TextElement("EXISTS", code) + "</USER>\r\n";
    };
    // An unknown filtered name is reported whatever the list holds; the names
    // left in the list only when it is not the one-account case.
    const auto listed = std::find_if(names.begin(), names.end(),
                                     [&](const std::string& n) { return SameTextUser(n, UserFilter); });
    if (!UserFilter.empty() && !filterMatched && listed == names.end()) added(UserFilter, "0");
    if (!single)
        for (const std::string& name : names)
            if (UserFilter.empty() || name == UserFilter) added(name, "2");
    out += "</USERS>\r\n";
}

void TSecurityEngine4::ListKind(TKind kind, std::string& out) {
    const bool keyed = Scope == TScope::Key && Keys[kind].second != 0;
    const std::string sol = std::to_string(SolId);
    const std::string solFilter = SolId != 0 ? " and SOL_ID in (0, :SOL)" : "";
    const std::string userFilter = UserFilter.empty() ? "" : " and USER_NAME = :UF";
    TBinds binds{SolId, Keys[kind], UserFilter};

    // A catalog element of rows, written only when there is one.
    const auto catalog = [&](const std::string& element, const std::string& attributes, const std::string& sql,
                             const std::function<std::string(TIBSQL&)>& row) {
        std::string body;
        ForEachRow(p_, sql, [&](TIBSQL& q) { body += row(q); }, binds);
        if (!body.empty()) out += "<" + element + attributes + ">\r\n" + body + "</" + element + ">\r\n";
    };
    const auto rights = [&](const TRightsListing& listing, const std::string& sql, const TBinds& b) {
        std::string body, user;
        bool open = false;
        ForEachRow(
            p_, sql,
            [&](TIBSQL& q) {
                const std::string name = Text(q, 0);
                if (!open || name != user) {
                    if (open) body += "</USER>\r\n";
                    body += "<USER" + Attr("name", name) + ">\r\n";
                    user = name, open = true;
                }
                std::string digits;
                for (int i = q.FieldCount() - listing.Digits; i < q.FieldCount(); ++i)
                    digits += std::to_string(Int(q, i));
                body += "<" + listing.Entry + listing.EntryAttributes(q) + ">" + digits + "</" + listing.Entry +
                        ">\r\n";
            },
            b);
        if (open) body += "</USER>\r\n";
        if (!body.empty())
            out += "<" + listing.Element + listing.Attributes + ">\r\n" + body + "</" + listing.Element + ">\r\n";
    };
    const auto classRights = [&](const TBinds& b, bool withKey) {
        rights({"SECURITY_CLASSES", Attr("sol_id", SolId) + Attr("rights", "SUIM"), "CLASS",
                [](TIBSQL& q) { return Attr("sol", Int(q, 1)) + Attr("id", Int(q, 2)); }, 4},
               "select USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE from SECURITY_CLASSES S "
               "where exists (select 1 from SECURITY_USERS G where G.USER_NAME = S.USER_NAME and G.FLAG_GROUP = 1)" +
                   solFilter + (withKey ? " and SOL_ID = :K1 and CLASS_ID = :K2" : "") + userFilter +
                   " order by USER_NAME, SOL_ID, CLASS_ID",
               b);
    };

    switch (kind) {
    case TKind::Classes:
        catalog("CLASSES", Attr("sol_id", SolId),
                "select SOL_ID, CLASS_ID, PARENT_ID, ICON_ID, NAME, FLAG_SECURED from CLASSES where STATE_FLAG = 0" +
                    solFilter + (keyed ? " and SOL_ID = :K1 and CLASS_ID = :K2" : "") + " order by SOL_ID, NAME",
                [](TIBSQL& q) {
                    return "<CLASS" + Attr("sol", Int(q, 0)) + Attr("id", Int(q, 1)) +
                           AttrIfSet("flag_secured", Int(q, 5)) + AttrIfSet("parent", Int(q, 2)) +
                           AttrIfSet("icon", Int(q, 3)) + ">" + CDataElement("NAME", Text(q, 4)) + "</CLASS>\r\n";
                });
        classRights(binds, keyed);
        break;
    case TKind::Props:
        catalog("PROPERTIES", "",
                "select PROPERTY_ID, KIND, NAME from PROPERTIES where STATE_FLAG = 0" +
                    std::string(keyed ? " and PROPERTY_ID = :K2" : "") + " order by NAME",
                [](TIBSQL& q) {
                    return "<PROP" + Attr("id", Int(q, 0)) + Attr("kind", Int(q, 1)) + ">" +
                           CDataElement("NAME", Text(q, 2)) + "</PROP>\r\n";
                });
        rights({"SECURITY_PROPERTIES", Attr("rights", "SU"), "PROP", [](TIBSQL& q) { return Attr("id", Int(q, 1)); },
                2},
               "select USER_NAME, PROPERTY_ID, R_SELECT, R_UPDATE from SECURITY_PROPERTIES where 1 = 1" +
                   std::string(keyed ? " and PROPERTY_ID = :K2" : "") + userFilter + " order by USER_NAME, PROPERTY_ID",
               binds);
        break;
    case TKind::Rels:
        catalog("RELATIONS", "",
                "select RELATION_ID, NAME from RELATIONS where STATE_FLAG = 0" +
                    std::string(keyed ? " and RELATION_ID = :K2" : "") + " order by NAME",
                [](TIBSQL& q) {
                    return "<REL" + Attr("id", Int(q, 0)) + ">" + CDataElement("NAME", Text(q, 1)) + "</REL>\r\n";
                });
        rights({"SECURITY_RELATIONS", Attr("rights", "SU"), "RELATION",
                [](TIBSQL& q) { return Attr("id", Int(q, 1)); }, 2},
               "select USER_NAME, RELATION_ID, R_SELECT, R_UPDATE from SECURITY_RELATIONS where 1 = 1" +
                   std::string(keyed ? " and RELATION_ID = :K2" : "") + userFilter + " order by USER_NAME, RELATION_ID",
               binds);
        break;
    case TKind::Templates: {
        const std::string key = keyed ? " and SOL_ID = :K1 and TEMPLATE_ID = :K2" : "";
        catalog("TEMPLATES", Attr("sol_id", SolId),
                "select SOL_ID, TEMPLATE_ID, CAPTION, CATHEGORY, EXTENSION from TEMPLATES where EXTENSION in "
                "('rpt', 'flt', 'tms', 'ifm', 'sht')" + key + solFilter + " order by SOL_ID, CAPTION",
                [](TIBSQL& q) {
                    return "<TEMPLATE" + Attr("sol", Int(q, 0)) + Attr("id", Int(q, 1)) + ">" +
                           CDataElement("CAPTION", Text(q, 2)) + TextElement("CATHEGORY", Text(q, 3)) +
                           TextElement("EXTENSION", Text(q, 4)) + "</TEMPLATE>\r\n";
                });
        rights({"SECURITY_TEMPLATES", Attr("sol_id", SolId) + Attr("rights", "A"), "TEMPLATE",
                [](TIBSQL& q) { return Attr("sol", Int(q, 1)) + Attr("id", Int(q, 2)); }, 1},
               "select USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS from SECURITY_TEMPLATES where 1 = 1" + key + solFilter +
                   userFilter + " order by USER_NAME, SOL_ID, TEMPLATE_ID",
               binds);
        break;
    }
    case TKind::Solutions: {
        const std::string key = keyed ? " and SOL_ID = :K2" : "";
        catalog("SOLUTIONS", "",
                "select SOL_ID, NAME, SHORTNAME from SOLUTIONS where INSTALL_HASH is not null" + key +
                    " order by SOL_ID, NAME",
                [](TIBSQL& q) {
                    return "<SOLUTION" + Attr("sol", Int(q, 0)) + ">" + CDataElement("NAME", Text(q, 1)) +
                           CDataElement("SHORTNAME", Text(q, 2)) + "</SOLUTION>\r\n";
                });
        rights({"SECURITY_SOLUTIONS", Attr("rights", "A"), "SOLUTION", [](TIBSQL& q) { return Attr("sol", Int(q, 1)); },
                1},
               "select USER_NAME, SOL_ID, R_ACCESS from SECURITY_SOLUTIONS where SOL_ID in (select SOL_ID from "
               "SOLUTIONS where INSTALL_HASH is not null)" + key + userFilter + " order by USER_NAME, SOL_ID",
               binds);
        break;
    }
    case TKind::Objects: {
        std::pair<int32_t, int32_t> lastClass{};
        bool any = false;
        catalog("OBJECTS", Attr("sol_id", SolId),
                "select O.OBJECT_ID, O.CSOL_ID, O.CLASS_ID, O.ICON_ID, O.R_SECURED, T.SOL_ID, T.PARENT_ID, "
                "(select first 1 PATH from OBJECT_FULL_NAME(T.SOL_ID, O.OBJECT_ID, ' ')) from OBJECTS O "
                "join OBJECT_TREE T on T.OBJECT_ID = O.OBJECT_ID and T.SOL_ID = :SOL and T.PARENT_ID <> T.OBJECT_ID "
                "where O.STATE_FLAG = 0" + std::string(keyed ? " and O.OBJECT_ID = :K2" : ""),
                [&](TIBSQL& q) {
                    any = true;
                    lastClass = {static_cast<int32_t>(Int(q, 1)), static_cast<int32_t>(Int(q, 2))};
                    std::string path = Text(q, 7);
                    path.resize(Utf8PrefixBytes(path, kObjectPathLength));
                    return "<OBJECT" + Attr("sol", Int(q, 5)) + Attr("id", Int(q, 0)) + Attr("csol", Int(q, 1)) +
                           Attr("cid", Int(q, 2)) + Attr("parent", Int(q, 6)) + Attr("icon", Int(q, 3)) +
                           Attr("secured", Int(q, 4)) + ">" + CDataElement("NAME", path) + "</OBJECT>\r\n";
                });
        // The rights of the one object's class follow it.
        if (Scope == TScope::Key && any) classRights(TBinds{SolId, lastClass, UserFilter}, true);
        rights({"SECURITY_OBJECTS", Attr("rights", "SUQM"), "OBJECT", [](TIBSQL& q) { return Attr("id", Int(q, 1)); },
                4},
               "select USER_NAME, OBJECT_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE from SECURITY_OBJECTS "
               "order by USER_NAME",
               binds);
        break;
    }
    default: break;
    }
}

bool TSecurityEngine4::GetSecurity(std::ostream& result, const std::string& params, std::string& errorText) {
    errorText.clear();
    if (!ParseRequest(params, errorText)) return false;
    std::string doc;
    const bool ok = RunInOwnTransaction(p_, errorText, true, [&] {
        doc = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<SECURITY>\r\n<PARAM name=\"sol_id\">" +
              std::to_string(SolId) + "</PARAM>\r\n";
        ListUsers(doc);
        if (Scope != TScope::None)
            for (int k = 0; k < KindCount; ++k)
                if (Kinds[k]) ListKind(static_cast<TKind>(k), doc);
        doc += "</SECURITY>\r\n";
        return true;
    });
    if (ok) result << Utf8ToCp1250Lenient(doc);
    return ok;
}

bool TSecurityEngine4::ListGroupsWithMembers(std::ostream& result, std::string& errorText) {
    std::ostringstream document;
    const bool ok = RunInOwnTransaction(p_, errorText, true, [&] {
        TDataSetWriter w(document);
        w.BeginDocument();
        TPlatformSQL groups(p_, "select * from SECURITY_USERS where FLAG_GROUP = 1 order by USER_NAME");
        groups.ExecQuery();
        while (!groups.Eof()) {
            WriteDataSetRowXML(w, groups, true, false);
            const std::string name = Text(groups, groups.GetFieldIndex("USER_NAME"));
            TPlatformSQL members(p_, "select * from SECURITY_USERS where GROUP_NAME = :G order by USER_NAME");
            BindTexts(members, {{"G", name}});
            members.ExecQuery();
            if (!members.Eof()) {
                w.BeginElement("MEMBERS");
                for (; !members.Eof(); members.Next()) WriteDataSetRowXML(w, members, true, true);
                w.EndElement("MEMBERS");
            }
            members.Close();
            w.EndRow();
            groups.Next();
        }
        groups.Close();
        w.EndDocument();
        return true;
    });
    if (ok) result << document.str();
    return ok;
}

}  // namespace kx
