// The security groups document of 3.x databases: each group with its
// members and extra options.
#include <ostream>
#include <sstream>

#include "common/records/dataset_writer.h"
#include "common/text/base64.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/security/security_admin.h"
#include "server/platform/security/security_engine4.h"

namespace kx {
namespace {

void WriteGroup(TPlatform& p, TDataSetWriter& w, TIBSQL& group) {
    const TRPL_KEY key{group.FieldByName("RPL_GUID_DB").GetAsInt64(), group.FieldByName("RPL_GUID_ID").GetAsInt64()};
    WriteDataSetRowXML(w, group, true, false, kDataSetRow, {}, "NOTE");
    WriteCDataElement(w, "NOTE", "binary", EncodeCp1250Base64(FieldBytes(group, "NOTE")));
    w.BeginElement("MEMBERS");
    ForEachRow(p, "select * from SECURITY_MEMBERS_ALL(" + SqlKey(key) + ")",
               [&](TIBSQL& member) { WriteDataSetRowXML(w, member, true, true); });
    w.EndElement("MEMBERS");
    std::string options;
    ForEachRow(
        p, "select DEFINITION from SELECTIONS where NAME = :N",
        [&](TIBSQL& q) {
            if (options.empty()) options = FieldBytes(q, "DEFINITION");
        },
        [&](TIBSQL& q) { BindTexts(q, {{"N", "_EXTRAOPTIONS_" + SqlInt(key.DbID) + "_" + SqlInt(key.ID)}}); });
    WriteCDataElement(w, "EXTRAOPTIONS", "text", options);
    w.EndRow();
}

}  // namespace

bool TPlatform::GetSecurityGroups(std::ostream& out, const TRPL_KEY* key, std::string& errorText) {
    errorText.clear();
    // 4.x lists every group at once.
    if (Is4x() && key) {
        errorText = kInvalidParameterList;
        return false;
    }
    if (Is4x()) return TSecurityEngine4(*this).ListGroupsWithMembers(out, errorText);
    std::ostringstream document;
    const bool ok = RunInOwnTransaction(*this, errorText, true, [&] {
        TDataSetWriter w(document);
        w.BeginDocument();
        ForEachRow(*this,
                   key ? "select * from SECURITY_GROUPS_BY_KEY(" + SqlKey(*key) + ")"
                       : std::string("select * from SECURITY_GROUPS_ALL order by NAME"),
                   [&](TIBSQL& group) { WriteGroup(*this, w, group); });
        w.EndDocument();
        return true;
    });
    if (ok) out << document.str();
    return ok;
}

}  // namespace kx
