// What hangs on one object: its property values with the values their
// definitions offer (with the cached mode that sends only what changed), and
// its relation links with the links' property values, as nested DATASET
// documents.
#include <functional>
#include <optional>
#include <ostream>

#include "common/records/dataset_writer.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/nested_dataset.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/object_readable.h"
#include "server/platform/objects/object_reads_sql.h"
#include "server/platform/objects/property_time_list.h"

namespace kx {

namespace {

enum { kModeAll = 0, kModeStandard = 1, kModeSimple = 2, kModeCache = 3 };

using TBind = std::function<void(TIBSQL&)>;

// The solution the page is read for, as every row names it.
const char* const kSolutionColumn4 = "cast(:SOL as integer) as SOL_ID";
// The user's rights on the object of :SOL and :OID, joined as "so".
const std::string kObjectRights4 = "OBJECT_RIGHTS(:SOL, :OID) so on 1=1";

// Binds :SOL and :OID, the object whose page is read.
TBind ObjectParams(int64_t solID, int64_t objectID) {
    return [solID, objectID](TIBSQL& q) { BindArgs(q, {{"SOL", solID}, {"OID", objectID}}); };
}

std::string FieldTextByName(TIBSQL& q, const char* name) {
    const int i = q.GetFieldIndex(name);
    if (i < 0 || q.Fields(i).GetIsNull()) return {};
    return q.Fields(i).GetAsTrimString();
}

std::optional<int64_t> FieldIntByName(TIBSQL& q, const char* name) {
    const int i = q.GetFieldIndex(name);
    if (i < 0 || q.Fields(i).GetIsNull()) return std::nullopt;
    return q.Fields(i).GetAsInt64();
}

// Binds one parameter and, with a time, LAST_UPDATE of the cached reads.
TBind ArgParams(TSqlArg arg, const TDateTime* lastUpdate = nullptr) {
    return [arg, lastUpdate](TIBSQL& q) {
        BindArgs(q, {arg});
        if (lastUpdate) q.ParamByName("LAST_UPDATE").SetAsDateTime(*lastUpdate);
    };
}

// :PROPERTY of the values a row's property offers.
TBind PropertyParam(TIBSQL& row) { return ArgParams({"PROPERTY", FieldIntByName(row, "PROPERTY_ID")}); }

// The offered values of one 4.x property row, by mode.
void WriteOfferedValues4(TPlatform& p, TDataSetWriter& w, TIBSQL& row, int mode, const TPropertyList& cache) {
    const bool v404 = p.IsDBVersionAtLeast(4, 0, 0, 4);
    const std::string propertyID = FieldTextByName(row, "PROPERTY_ID");
    const std::string regType = v404 ? FieldTextByName(row, "REG_TYPE_ID") : "";
    // The values' owner: the register type, else the property.
    const TSqlArg owner = regType.empty() ? TSqlArg{"PROPERTY", FieldIntByName(row, "PROPERTY_ID")}
                                          : TSqlArg{"REG_TYPE", FieldIntByName(row, "REG_TYPE_ID")};
    TXmlAttributes attributes;
    if (!regType.empty()) attributes.emplace_back("reg_type_id", regType);
    if (mode == kModeAll || mode == kModeStandard) {
        const std::string sql = !regType.empty() ? "select * from REG_LIST where TYPE_ID=:REG_TYPE"
                                                 : OfferedValuesSQL4(p, mode);
        WriteNestedRows(p, w, "VALUES", sql, attributes, {}, ArgParams(owner));
        return;
    }
    if (mode != kModeCache) return;
    TDateTime since = 0;
    cache.Find(static_cast<int32_t>(std::stoll(propertyID.empty() ? "0" : propertyID)), since);
    const bool incremental = since != 0;
    std::string values, deleted;
    if (regType.empty()) {
        values = std::string("select LAST_UPDATE, SYSTEM_FLAG, PVALUE_ID, ORDER_ID, DATA, DATA_TO, EXTENSION") +
                 (v404 ? ", DATA_BINARY, SPECIAL" : "") + " from property_values where PROPERTY_ID=:PROPERTY" +
                 (incremental ? " and LAST_UPDATE > :LAST_UPDATE" : "") + " order by PROPERTY_ID, ORDER_ID";
        deleted = "select LAST_UPDATE, PVALUE_ID from PROPERTY_VALUES_HISTORY where PROPERTY_ID=:PROPERTY"
                  " and OP=2 and LAST_UPDATE > :LAST_UPDATE";
    } else {
        values = std::string("select * from REG_LIST where TYPE_ID=:REG_TYPE") +
                 (incremental ? " and (LAST_UPDATE > :LAST_UPDATE or INSERTED > :LAST_UPDATE)" : "") +
                 " order by TYPE_ID, LIST_ID, NAME";
        deleted = "select * from REG_LIST_HISTORY where TYPE_ID=:REG_TYPE and H_INSERTED > :LAST_UPDATE";
    }
    attributes.insert(attributes.begin(), {"cache", "data"});
    bool open = false;
    auto begin = [&] {
        if (!open) w.BeginElement("VALUES", attributes);
        open = true;
    };
    if (incremental) {
        begin();
        ForEachRow(p, deleted, [&](TIBSQL& q) {
            WriteDataSetRowXML(w, q, true, true, kDataSetRow, {{"state", "deleted"}});
        }, ArgParams(owner, &since));
    }
    ForEachRow(p, values, [&](TIBSQL& q) {
        begin();
        WriteDataSetRowXML(w, q, true, true);
    }, ArgParams(owner, incremental ? &since : nullptr));
    if (open) w.EndElement();
}

// A 3.x theme list is checked before anything is written.
bool CheckThemeList(const TPlatform& p, const std::string* themes, std::string& errorText) {
    XmlDocument probe;
    if (p.Is4x() || !themes || LoadDataSetRows(*themes, probe)) return true;
    errorText = "Invalid or empty record list";
    return false;
}

void WriteOfferedValues3(TPlatform& p, TDataSetWriter& w, TIBSQL& row, int mode) {
    if (mode != kModeAll && mode != kModeStandard) return;
    const std::string sql = std::string("select ") + (mode == kModeAll ? "*" : "DATA, DATA_TO, EXTENSION") +
                            " from property_values_for_property(" + FieldTextByName(row, "PROPERTIES_DB") + "," +
                            FieldTextByName(row, "PROPERTIES_ID") + ")";
    WriteNestedRows(p, w, "VALUES", sql);
}

}  // namespace

bool TPlatform::GetObjectPropertiesByThemes(int64_t solID, const TRPL_KEY& key, std::string& errorText,
                                            std::ostream* out, const std::string* input, int mode) {
    if (!CheckThemeList(*this, input, errorText)) return false;
    return WriteNestedDocument(*this, out, errorText, [&](TDataSetWriter& w) {
        if (Is4x()) {
            TPropertyList cache;
            if (mode == kModeCache && input) cache.LoadFromText(*input);
            WriteRowsWithChildren(*this, w, PropertyReadSQL4(*this, mode),
                                  [&](TIBSQL& q) { WriteOfferedValues4(*this, w, q, mode, cache); },
                                  ObjectParams(solID, key.ID));
            return;
        }
        const std::string columns =
            std::string(mode == kModeStandard || mode == kModeSimple
                            ? "OP.RPL_GUID_DB, OP.RPL_GUID_ID, OP.OBJECTS_DB, OP.OBJECTS_ID, OP.PROPERTIES_DB, "
                              "OP.PROPERTIES_ID, OP.DATA, OP.DATA_TO, OP.EXTENSION, OP.SYSTEM_FLAG"
                            : "OP.*") +
            ", p.name, p.kind, p.special_kind, p.fixed_values";
        const std::string k = SqlKey(key);
        const std::string join =
            " op left join properties_by_key(op.properties_db,op.properties_id) p on 1=1 where p.rpl_guid_db is not null";
        std::string sql;
        ThemeUnion3(input, [&](const std::string& theme) {
            return "select " + columns + " from object_props_for_obj_by_theme(" + k + ",0," + theme + ")" + join;
        }, "select " + columns + " from object_props_for_object(" + k + ",0)" + join, sql);
        WriteRowsWithChildren(*this, w, sql, [&](TIBSQL& q) { WriteOfferedValues3(*this, w, q, mode); });
    });
}

namespace {

// The object at the other end of a link is named (and its icon shown) only
// when the user may read it.
std::string ReadableTarget4(const std::string& value) {
    return "iif((select first 1 tr.R_SELECT from " + ObjectRightsCall(":SOL", "objt.OBJECT_ID") + " tr)=1, " +
           value + ", null)";
}

std::string RelationHalf4(bool outgoing, bool v402) {
    std::string sql =
        std::string("select ") + kSolutionColumn4 + ", objr.OREL_ID, objr.LAST_UPDATE, objr.LAST_UPDATE_UN, "
        "objr.OBJECT_ID_FROM, objr.OBJECT_ID_TO, r.RELATION_ID, r.NAME, objr.BIDIRECTIONAL, objr.STATE_FLAG, "
        "objr.SYSTEM_FLAG, objt.OBJECT_ID as TARGET_ID, " +
        ReadableTarget4("case when ct.FIXED_NAME=0 then ct.NAME || ' ' || objt.NAME when ct.FIXED_NAME=1 "
                               "then ct.NAME else objt.NAME end") +
        " as TARGET, " + ReadableTarget4("objt.ICON_ID") + " as T_ICONS_ID, " +
        std::string(outgoing ? "1" : "2") +
        " as T_DIR, (select R from R_MERGE(so.R_SELECT, sr.R_SELECT, null)) as R_SELECT, "
        "(select R from R_MERGE(so.R_UPDATE, sr.R_UPDATE, null)) as R_UPDATE";
    if (v402) sql += ", crs.FLAG_ARRAY, crs.FLAG_EMPTY";
    sql += " from OBJECT_RELS objr join RELATIONS r on r.RELATION_ID=objr.RELATION_ID"
           " left join " + kObjectRights4 +
           " left join USER_SECURITY_RELATIONS sr on sr.RELATION_ID=objr.RELATION_ID"
           " left join OBJECTS objt on objt.OBJECT_ID=" +
           std::string(outgoing ? "objr.OBJECT_ID_TO" : "objr.OBJECT_ID_FROM") +
           " left join CLASS_MAP cmt on cmt.SOURCE_SOL_ID=:SOL"
           " and cmt.DEST_SOL_ID=objt.CSOL_ID and cmt.DEST_ID=objt.CLASS_ID"
           " left join CLASSES ct on ct.SOL_ID=coalesce(cmt.SOURCE_SOL_ID, objt.CSOL_ID)"
           " and ct.CLASS_ID=coalesce(cmt.SOURCE_ID, objt.CLASS_ID)";
    if (v402)
        sql += " left join OBJECTS objs on objs.OBJECT_ID=:OID"
               " left join CLASS_MAP cms on cms.SOURCE_SOL_ID=427 and cms.DEST_SOL_ID=objs.CSOL_ID"
               " and cms.DEST_ID=objs.CLASS_ID"
               " left join CLASSES cs on cs.SOL_ID=coalesce(cms.SOURCE_SOL_ID, objs.CSOL_ID)"
               " and cs.CLASS_ID=coalesce(cms.SOURCE_ID, objs.CLASS_ID)"
               " left join CLASS_RELS crs on crs.CSOL_ID=cs.SOL_ID and crs.CLASS_ID=cs.CLASS_ID"
               " and crs.RELATION_ID=objr.RELATION_ID";
    sql += " where coalesce(so.R_SELECT,1)=1 and coalesce(sr.R_SELECT,1)=1 and objr.STATE_FLAG=0 and ";
    if (outgoing)
        sql += "objr.OBJECT_ID_FROM=:OID";
    else
        sql += "objr.OBJECT_ID_TO=:OID and objr.BIDIRECTIONAL<>0 and objr.OBJECT_ID_FROM<>:OID";
    return sql;
}

}  // namespace

std::string PropertyReadSQL4(TPlatform& p, int mode) {
    const bool v402 = p.IsDBVersionAtLeast(4, 0, 0, 2), v404 = p.IsDBVersionAtLeast(4, 0, 0, 4);
    // All columns are every column of the value row with the listed columns
    // of the other tables: a "*" over the join would name OBJECT_ID and
    // PROPERTY_ID twice, which no DATASET row can hold.
    const bool all = mode == kModeAll;
    std::string columns = std::string(kSolutionColumn4) + ", " +
                          (all ? std::string("op.*, p.NAME")
                               : std::string("op.OPROP_ID, p.NAME, op.OBJECT_ID, op.PROPERTY_ID, op.DATA, op.DATA_TO, "
                                             "op.EXTENSION, op.STATE_FLAG, op.SYSTEM_FLAG")) +
                          ", (select R from R_MERGE(so.R_UPDATE, sp.R_UPDATE, null)) as R_UPDATE, p.KIND, "
                          "p.SPECIAL_KIND, p.FIXED_VALUES";
    if (v402)
        columns += ", cp.EXPR_DATA, cp.EXPR_DATA_TO, cp.EXPR_EXTENSION, cp.MSG_DATA, cp.MSG_DATA_TO, "
                   "cp.MSG_EXTENSION, cp.FLAG_ARRAY, cp.FLAG_EMPTY";
    if (v404) columns += all ? ", p.REG_TYPE_ID" : ", op.REG_LIST_ID, p.REG_TYPE_ID";
    std::string from = " from object_props op";
    if (v402)
        from += " join objects o on o.OBJECT_ID=op.OBJECT_ID"
                " left join CLASS_MAP cm on cm.SOURCE_SOL_ID=:SOL"
                " and cm.DEST_SOL_ID=o.CSOL_ID and cm.DEST_ID=o.CLASS_ID"
                " left join CLASS_PROPS cp on cp.CSOL_ID=coalesce(cm.SOURCE_SOL_ID, o.CSOL_ID)"
                " and cp.CLASS_ID=coalesce(cm.SOURCE_ID, o.CLASS_ID) and cp.PROPERTY_ID=op.PROPERTY_ID";
    from += " left join PROPERTIES p on p.PROPERTY_ID=op.PROPERTY_ID"
            " left join " + kObjectRights4 +
            " left join USER_SECURITY_PROPERTIES sp on sp.PROPERTY_ID=op.PROPERTY_ID";
    return "select " + columns + from +
           " where op.OBJECT_ID=:OID and op.STATE_FLAG=0 and coalesce(so.R_SELECT,1)=1 and coalesce(sp.R_SELECT,1)=1"
           " order by p.NAME collate PXW_CSY, op.OPROP_ID";
}

std::string OfferedValuesSQL4(TPlatform& p, int mode) {
    return std::string("select ") + (mode == kModeAll ? "*" : "DATA, DATA_TO, EXTENSION, ORDER_ID") +
           (mode != kModeAll && p.IsDBVersionAtLeast(4, 0, 0, 4) ? ", DATA_BINARY, SPECIAL" : "") +
           " from property_values where PROPERTY_ID=:PROPERTY order by PROPERTY_ID, ORDER_ID";
}

std::string RelationReadSQL4(TPlatform& p) {
    const bool v402 = p.IsDBVersionAtLeast(4, 0, 0, 2);
    return RelationHalf4(true, v402) + " union all " + RelationHalf4(false, v402);
}

std::string LinkPropertiesSQL4(int mode) {
    const std::string columns = mode == kModeAll ? "*"
                                                 : "SOL_ID, ORPROP_ID, OREL_ID, OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, "
                                                   "EXTENSION, STATE_FLAG, SYSTEM_FLAG, NAME, KIND, SPECIAL_KIND, "
                                                   "FIXED_VALUES, R_UPDATE";
    return "select " + columns + " from OBJ_REL_PROPS_FOR_OBJ_REL(:SOL,:OID,:LINK,0) where R_SELECT=1";
}

std::string LinkOfferedValuesSQL4(TPlatform& p, int mode) {
    return std::string("select ") +
           (mode == kModeAll ? "*"
                             : std::string("DATA, DATA_TO, EXTENSION, ORDER_ID") +
                                   (p.IsDBVersionAtLeast(4, 0, 0, 4) ? ", DATA_BINARY, SPECIAL" : "")) +
           " from property_values where PROPERTY_ID=:PROPERTY order by ORDER_ID";
}

bool TPlatform::GetObjectRelationsByThemes(int64_t solID, const TRPL_KEY& key, std::string& errorText,
                                           std::ostream* out, const std::string* input, int mode) {
    if (!CheckThemeList(*this, input, errorText)) return false;
    return WriteNestedDocument(*this, out, errorText, [&](TDataSetWriter& w) {
        if (Is4x()) {
            WriteRowsWithChildren(*this, w, RelationReadSQL4(*this), [&](TIBSQL& link) {
                if (mode == kModeCache) return;
                const std::optional<int64_t> linkID = FieldIntByName(link, "OREL_ID");
                WriteNestedRows(*this, w, "PROPERTIES", LinkPropertiesSQL4(mode), {}, [&](TIBSQL& prop) {
                    if (mode != kModeAll && mode != kModeStandard) return;
                    WriteNestedRows(*this, w, "VALUES", LinkOfferedValuesSQL4(*this, mode), {}, {},
                                    PropertyParam(prop));
                }, [&](TIBSQL& q) { BindArgs(q, {{"SOL", solID}, {"OID", key.ID}, {"LINK", linkID}}); });
            }, ObjectParams(solID, key.ID));
            return;
        }
        const std::string k = SqlKey(key);
        const std::string columns =
            "r.*,rr.name as RELATION,(select path from object_full_name(r.target_db,r.target_id,' ') where (select "
            "HAS_ACCESS from user_has_access('objects',r.target_db,r.target_id,0))=1) as TARGET,"
            "o.icons_db as T_ICONS_DB,o.icons_id as T_ICONS_ID";
        const std::string join =
            " r left join relations rr on rr.rpl_guid_db=r.relations_db and rr.rpl_guid_id=r.relations_id"
            " left join objects o on o.rpl_guid_db=r.target_db and o.rpl_guid_id=r.target_id"
            " where rr.rpl_guid_db is not null";
        std::string sql;
        ThemeUnion3(input, [&](const std::string& theme) {
            return "select " + columns + " from object_rels_for_object_by_theme(" + k + ",0," + theme + ")" + join;
        }, "select " + columns + " from object_rels_for_object(" + k + ",0)" + join, sql);
        const std::string propColumns =
            std::string(mode == kModeAll ? "OP.*"
                                         : "OP.RPL_GUID_DB, OP.RPL_GUID_ID, OP.OBJECT_RELS_DB, OP.OBJECT_RELS_ID, "
                                           "OP.PROPERTIES_DB, OP.PROPERTIES_ID, OP.DATA, OP.DATA_TO, OP.EXTENSION, "
                                           "OP.SYSTEM_FLAG") +
            ", p.name, p.kind, p.special_kind, p.fixed_values";
        WriteRowsWithChildren(*this, w, sql, [&](TIBSQL& link) {
            if (mode != kModeCache) {
                const std::string linkKey =
                    FieldTextByName(link, "RPL_GUID_DB") + "," + FieldTextByName(link, "RPL_GUID_ID");
                const std::string pjoin =
                    " OP left join properties_by_key(op.properties_db,op.properties_id) p on 1=1"
                    " where p.rpl_guid_db is not null";
                std::string props;
                ThemeUnion3(input, [&](const std::string& theme) {
                    return "select " + propColumns + " from OBJ_REL_PROPS_FOR_OBJ_REL_THM(" + linkKey + "," + k +
                           ",0," + theme + ")" + pjoin;
                }, "select " + propColumns + " from OBJ_REL_PROPS_FOR_OBJ_REL(" + linkKey + "," + k + ",0)" + pjoin,
                            props);
                WriteNestedRows(*this, w, "PROPERTIES", props, {}, [&](TIBSQL& prop) { WriteOfferedValues3(*this, w, prop, mode); });
            }
        });
    });
}

}  // namespace kx
