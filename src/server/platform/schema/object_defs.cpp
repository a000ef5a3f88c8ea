// Property and relation definitions as they apply to one object.
#include <functional>
#include <ostream>

#include "common/records/dataset_writer.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/nested_dataset.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// Writes the rows of the first select, or of the fallback when the first
// has no row or a null first column; values (when given) nests under each row.
bool WriteDefinition(TPlatform& p, std::ostream* out, std::string& errorText, const std::string& sql,
                     const std::string& fallback, const std::function<std::string(TIBSQL&)>& values) {
    return WriteNestedDocument(p, out, errorText, [&](TDataSetWriter& w) {
        bool found = false;
        for (const std::string* text : {&sql, &fallback}) {
            if (found) break;
            TPlatformSQL q(p, *text);
            q.ExecQuery();
            found = FirstValueFound(q);
            for (; found && !q.Eof(); q.Next()) {
                WriteDataSetRowXML(w, q, true, false);
                if (values) WriteNestedRows(p, w, "VALUES", values(q));
                w.EndRow();
            }
            q.Close();
        }
    });
}

std::string FieldTextOr0(TIBSQL& q, int i) {
    return q.Fields(i).GetIsNull() ? "0" : q.Fields(i).GetAsTrimString();
}

}  // namespace

bool TPlatform::GetPropertyDef(std::ostream* out, const TRPL_KEY& owner, bool forRelation, std::string& errorText,
                               const TRPL_KEY& property) {
    const std::string pid = SqlInt(property.ID), pdb = SqlInt(property.DbID);
    std::string sql, fallback;
    std::function<std::string(TIBSQL&)> values;
    if (Is4x()) {
        const std::string columns = " P.name, P.kind, P.special_kind, P.fixed_values";
        if (!forRelation)
            sql = "select p.PROPERTY_ID, cp.DATA, cp.DATA_TO, p.EXTENSION," + columns +
                  " from objects o left join CLASS_MAP cm on cm.SOURCE_SOL_ID=" + pdb +
                  " and cm.DEST_SOL_ID=o.CSOL_ID and cm.DEST_ID=o.CLASS_ID"
                  " join CLASSES oc on oc.SOL_ID=coalesce(cm.SOURCE_SOL_ID, o.CSOL_ID)"
                  " and oc.CLASS_ID=coalesce(cm.SOURCE_ID, o.CLASS_ID)"
                  " join CLASS_PROPS cp on cp.CSOL_ID=oc.SOL_ID and cp.CLASS_ID=oc.CLASS_ID"
                  " join PROPERTIES p on p.PROPERTY_ID=cp.PROPERTY_ID"
                  " where o.OBJECT_ID=" + SqlInt(owner.ID) + " and p.STATE_FLAG=0 and cp.PROPERTY_ID=" + pid;
        else
            sql = "select p.PROPERTY_ID, OP.DATA, OP.DATA_TO, OP.EXTENSION," + columns +
                  " from object_rels objr join relation_props op on op.RELATION_ID=objr.RELATION_ID"
                  " and op.PROPERTY_ID=" + pid + " join PROPERTIES p on p.PROPERTY_ID=op.PROPERTY_ID"
                  " where objr.OREL_ID=" + SqlInt(owner.ID) + " and p.STATE_FLAG=0";
        fallback = "select p.PROPERTY_ID, cast(null as varchar(255)) as DATA, cast(null as varchar(255)) as DATA_TO,"
                   " p.EXTENSION," + columns + " from PROPERTIES p where p.STATE_FLAG=0 and p.PROPERTY_ID=" + pid;
        const bool v404 = IsDBVersionAtLeast(4, 0, 0, 4);
        values = [v404](TIBSQL& q) {
            return std::string("select DATA, DATA_TO, EXTENSION") +
                   (v404 ? ", PVALUE_ID, LAST_UPDATE, ORDER_ID, DATA_BINARY, SPECIAL" : "") +
                   " from property_values where PROPERTY_ID=" + FieldTextOr0(q, 0) + " order by order_id";
        };
    } else {
        const std::string columns = "select P.RPL_GUID_DB as PROPERTIES_DB, P.RPL_GUID_ID as PROPERTIES_ID, ";
        const std::string tail = " P.name, P.kind, P.special_kind, P.fixed_values";
        const std::string k = SqlKey(owner);
        const std::string match = " and op.properties_db=" + pdb + " and op.properties_id=" + pid +
                                  " left join properties p on p.rpl_guid_db=op.properties_db and "
                                  "p.rpl_guid_id=op.properties_id where p.rpl_guid_db is not null";
        if (!forRelation)
            sql = columns + "OP.DATA, OP.DATA_TO, OP.EXTENSION," + tail + " from objects_by_key(" + k +
                  ") o left join class_props op on op.classes_db=o.classes_db and op.classes_id=o.classes_id" + match;
        else
            sql = columns + "OP.DATA, OP.DATA_TO, OP.EXTENSION," + tail + " from relations_by_key(" + k +
                  ") o left join relation_props op on op.relations_db=o.rpl_guid_db and op.relations_id=o.rpl_guid_id" +
                  match;
        fallback = columns + "cast(null as varchar(255)) as DATA, cast(null as varchar(255)) as DATA_TO, P.EXTENSION," +
                   tail + " from properties p where p.rpl_guid_db=" + pdb + " and p.rpl_guid_id=" + pid;
        values = [](TIBSQL& q) {
            return "select DATA, DATA_TO, EXTENSION from property_values_for_property(" + FieldTextOr0(q, 0) + "," +
                   FieldTextOr0(q, 1) + ")";
        };
    }
    return WriteDefinition(*this, out, errorText, sql, fallback, values);
}

bool TPlatform::GetRelationDefForObject(std::ostream* out, const TRPL_KEY& object, std::string& errorText,
                                        const TRPL_KEY& relation) {
    std::string sql, fallback;
    if (Is4x()) {
        sql = "select r.RELATION_ID, r.BIDIRECTIONAL, r.NAME from objects o left join CLASS_MAP cm on "
              "cm.SOURCE_SOL_ID=" + SqlInt(relation.DbID) +
              " and cm.DEST_SOL_ID=o.CSOL_ID and cm.DEST_ID=o.CLASS_ID"
              " join CLASSES c on c.SOL_ID=coalesce(cm.SOURCE_SOL_ID, o.CSOL_ID)"
              " and c.CLASS_ID=coalesce(cm.SOURCE_ID, o.CLASS_ID)"
              " join CLASS_RELS cr on cr.CSOL_ID=c.SOL_ID and cr.CLASS_ID=c.CLASS_ID and cr.RELATION_ID=" +
              SqlInt(relation.ID) + " join RELATIONS r on r.RELATION_ID=cr.RELATION_ID where o.OBJECT_ID=" +
              SqlInt(object.ID) + " and r.STATE_FLAG=0";
        fallback = "select r.RELATION_ID, r.BIDIRECTIONAL, r.NAME from RELATIONS r where r.RELATION_ID=" +
                   SqlInt(relation.ID);
    } else {
        sql = "select r.RPL_GUID_DB, r.RPL_GUID_ID, r.BIDIRECTIONAL, r.NAME from objects_by_key(" + SqlKey(object) +
              ") o join class_rels cr on cr.classes_db=o.classes_db and cr.classes_id=o.classes_id"
              " and cr.relations_db=" + SqlInt(relation.DbID) + " and cr.relations_id=" + SqlInt(relation.ID) +
              " join relations r on r.rpl_guid_db=cr.relations_db and r.rpl_guid_id=cr.relations_id"
              " where r.STATE_FLAG=0";
        fallback = "select r.RPL_GUID_DB, r.RPL_GUID_ID, r.BIDIRECTIONAL, r.NAME from relations r where r.rpl_guid_db=" +
                   SqlInt(relation.DbID) + " and r.rpl_guid_id=" + SqlInt(relation.ID);
    }
    return WriteDefinition(*this, out, errorText, sql, fallback, {});
}

}  // namespace kx
