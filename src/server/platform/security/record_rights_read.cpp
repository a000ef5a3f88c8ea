// The rights document of one record of a 3.x database: every security group,
// and the rights rows that apply to the record, inherited ones marked.
#include <ostream>
#include <sstream>

#include "common/records/dataset_writer.h"
#include "common/text/base64.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/security/security_admin.h"

namespace kx {
namespace {

// Rows of groups that still exist only.
std::string JoinGroups(std::string_view alias) {
    const std::string a(alias);
    return " join SECURITY_GROUPS G on G.RPL_GUID_DB = " + a + ".SECURITY_GROUPS_DB and G.RPL_GUID_ID = " + a +
           ".SECURITY_GROUPS_ID";
}

std::string KeyIs(std::string_view columns, const TRPL_KEY& key) {
    const std::string c(columns);
    return c + "_DB = " + SqlInt(key.DbID) + " and " + c + "_ID = " + SqlInt(key.ID);
}

void WriteGroups(TPlatform& p, TDataSetWriter& w) {
    w.BeginElement("GROUPS");
    ForEachRow(p,
               "select RPL_GUID_DB as SECURITY_GROUPS_DB, RPL_GUID_ID as SECURITY_GROUPS_ID, NAME, NOTE, "
               "SYSTEM_FLAG from SECURITY_GROUPS order by NAME",
               [&](TIBSQL& group) {
                   WriteDataSetRowXML(w, group, true, false, kDataSetRow, {}, "NOTE");
                   WriteCDataElement(w, "NOTE", "binary", EncodeCp1250Base64(FieldBytes(group, "NOTE")));
                   w.EndRow();
               });
    w.EndElement("GROUPS");
}

void WriteRights(TPlatform& p, TDataSetWriter& w, const std::string& sql, bool inherited) {
    ForEachRow(p, sql, [&](TIBSQL& row) {
        WriteDataSetRowXML(w, row, true, false);
        if (inherited) w.WriteIntegerField("INHERITED", 1);
        w.EndRow();
    });
}

// The record's own rows of its store.
std::string OwnRows(const TRightsStore& store, const TRPL_KEY& key) {
    const std::string record(store.record);
    return "select S.RPL_GUID_DB, S.RPL_GUID_ID, S.SECURITY_GROUPS_DB, S.SECURITY_GROUPS_ID, S." + record +
           "_DB, S." + record + "_ID, " + RightsColumns(store, "S.") + " from " + store.table + " S" +
           JoinGroups("S") + " where S." + KeyIs(record, key) + " order by G.NAME";
}

// The theme rows of the themes a link table gives the record.
std::string LinkedThemeRows(const char* links, const char* record, const TRPL_KEY& key, bool ownKeys) {
    const TRightsStore& themes = RightsStore(TRightsTable::Themes);
    return std::string("select ") + (ownKeys ? "T.RPL_GUID_DB, T.RPL_GUID_ID, " : "") +
           "T.SECURITY_GROUPS_DB, T.SECURITY_GROUPS_ID, T.THEMES_DB, T.THEMES_ID, " + RightsColumns(themes, "T.") +
           " from " + links + " L join SECURITY_THEMES T on T.THEMES_DB = L.THEMES_DB and T.THEMES_ID = L.THEMES_ID" +
           JoinGroups("T") + " where L." + KeyIs(record, key) + " order by G.NAME";
}

// An object inherits the rights of its parents (the maximum per group), the
// default rows that name no object and the rights of its class's themes.
void WriteObjectRights(TPlatform& p, TDataSetWriter& w, const TRPL_KEY& key) {
    const TRightsStore& objects = RightsStore(TRightsTable::Objects);
    WriteRights(p, w, OwnRows(objects, key), false);
    WriteRights(p, w,
                "select S.SECURITY_GROUPS_DB, S.SECURITY_GROUPS_ID, " + RightsColumns(objects, "S.", true) +
                    " from OBJECT_PARENTS(" + SqlKey(key) +
                    ") P join SECURITY_OBJECTS S on S.OBJECTS_DB = P.RPL_GUID_DB and S.OBJECTS_ID = P.RPL_GUID_ID" +
                    JoinGroups("S") + " group by S.SECURITY_GROUPS_DB, S.SECURITY_GROUPS_ID",
                true);
    WriteRights(p, w,
                "select S.SECURITY_GROUPS_DB, S.SECURITY_GROUPS_ID, " + RightsColumns(objects, "S.") +
                    " from SECURITY_OBJECTS S" + JoinGroups("S") + " where S.OBJECTS_ID is null order by G.NAME",
                true);
    TRPL_KEY cls;
    ForEachRow(p, "select CLASSES_DB, CLASSES_ID from OBJECTS where " + KeyIs("RPL_GUID", key), [&](TIBSQL& row) {
        if (!row.FieldByName("CLASSES_ID").GetIsNull())
            cls = {row.FieldByName("CLASSES_DB").GetAsInt64(), row.FieldByName("CLASSES_ID").GetAsInt64()};
    });
    if (cls.IsEmpty()) return;
    WriteRights(p, w, LinkedThemeRows("CLASS_THEMES", "CLASSES", cls, false), true);
}

void WriteRecordRights(TPlatform& p, TDataSetWriter& w, const TRPL_KEY& key, TRightsTable table) {
    switch (table) {
        case TRightsTable::Objects:
            return WriteObjectRights(p, w, key);
        case TRightsTable::Themes:
            return WriteRights(p, w, OwnRows(RightsStore(table), key), false);
        case TRightsTable::Properties:
            return WriteRights(p, w, LinkedThemeRows("PROPERTY_THEMES", "PROPERTIES", key, true), false);
        case TRightsTable::Relations:
            return WriteRights(p, w, LinkedThemeRows("RELATION_THEMES", "RELATIONS", key, true), false);
        case TRightsTable::Classes:
            return WriteRights(p, w, LinkedThemeRows("CLASS_THEMES", "CLASSES", key, true), false);
    }
}

}  // namespace

bool TPlatform::GetSecurityForRecord(std::ostream& out, const TRPL_KEY& key, std::string& errorText,
                                     const std::string& table) {
    errorText.clear();
    if (!Require3x(*this, errorText)) return false;
    TRightsTable kind;
    if (!ParseRightsTable(table, kind)) {
        errorText = kInvalidParameterList;
        return false;
    }
    std::ostringstream document;
    const bool ok = RunInOwnTransaction(*this, errorText, true, [&] {
        TDataSetWriter w(document);
        w.BeginDocument();
        WriteGroups(*this, w);
        w.BeginElement("RIGHTS");
        WriteRecordRights(*this, w, key, kind);
        w.EndElement("RIGHTS");
        w.EndDocument();
        return true;
    });
    if (ok) out << document.str();
    return ok;
}

}  // namespace kx
