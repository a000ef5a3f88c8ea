#include "server/engines/filter_available_columns.h"

#include <ostream>
#include <vector>

#include "common/records/dataset_writer.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/engine_hooks.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// Kinds: 0 property, 3 interval property, 1 relation, 2 relation property,
// 4 interval relation property.
const char* kColumnsSql =
    "select cast(0 as integer) as RPL_GUID_DB, p.PROPERTY_ID as RPL_GUID_ID, cast(0 as integer) as RESERVED_DB, "
    "cast(0 as integer) as RESERVED_ID, p.NAME, cast(null as varchar(255)) as LABEL, "
    "cast(iif(p.SPECIAL_KIND=2, 3, 0) as integer) as COLUMN_KIND "
    "from PROPERTIES p left outer join USER_SECURITY_PROPERTIES sp on "
    "sp.PROPERTY_ID=p.PROPERTY_ID where p.STATE_FLAG=0 and coalesce(sp.R_SELECT,1)=1 "
    "union all "
    "select 0, r.RELATION_ID, 0, 0, r.NAME, null, 1 "
    "from RELATIONS r left outer join USER_SECURITY_RELATIONS sr on "
    "sr.RELATION_ID=r.RELATION_ID where r.STATE_FLAG=0 and coalesce(sr.R_SELECT,1)=1 "
    "union all "
    "select 0, r.RELATION_ID, 0, p.PROPERTY_ID, r.NAME || ' - ' || p.NAME, null, iif(p.SPECIAL_KIND=2, 4, 2) "
    "from RELATION_PROPS rp join RELATIONS r on r.RELATION_ID=rp.RELATION_ID "
    "join PROPERTIES p on p.PROPERTY_ID=rp.PROPERTY_ID "
    "left outer join USER_SECURITY_RELATIONS sr on sr.RELATION_ID=r.RELATION_ID "
    "left outer join USER_SECURITY_PROPERTIES sp on sp.PROPERTY_ID=p.PROPERTY_ID "
    "where r.STATE_FLAG=0 and p.STATE_FLAG=0 and coalesce(sr.R_SELECT,1)=1 and coalesce(sp.R_SELECT,1)=1 "
    "order by 7, 5";

}  // namespace

bool WriteFilterAvailableColumns(TPlatform& platform, std::ostream& out, std::string& error) {
    std::string document;
    const bool ok = RunInOwnTransaction(platform, error, true, [&] {
        TDataSetWriter w(document);
        w.BeginDocument();
        ForEachRow(platform, kColumnsSql, [&](TIBSQL& q) { WriteDataSetRowXML(w, q, true, true); });
        const TFilterExtensionLists& ext = FilterExtensionLists();
        for (const std::string& line : ext.Columns) {
            const std::string name = line.substr(0, line.find('='));
            const std::string label = ParamValue(ext.Captions, name);
            const std::string columns = ParamValue(ext.Depends, name + ".col");
            const std::string conditions = ParamValue(ext.Depends, name + ".cond");
            const std::vector<TDataSetField> fields = {
                {"RPL_GUID_DB", TDataSetFieldType::Integer, "0"},  {"RPL_GUID_ID", TDataSetFieldType::Integer, "0"},
                {"RESERVED_DB", TDataSetFieldType::Integer, "0"},  {"RESERVED_ID", TDataSetFieldType::Integer, "0"},
                {"NAME", TDataSetFieldType::String, name},          {"LABEL", TDataSetFieldType::String, label},
                {"COLUMN_KIND", TDataSetFieldType::Integer, "5"},
                {"DEPEND_COLUMN", TDataSetFieldType::String, columns, columns.empty()},
                {"DEPEND_CONDITION", TDataSetFieldType::String, conditions, conditions.empty()}};
            w.WriteRow(fields);
        }
        w.EndDocument();
        return true;
    });
    if (ok) out << document;
    return ok;
}

}  // namespace kx
