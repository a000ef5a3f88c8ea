// Object reads: record, system data, children (by themes), full name (the
// path: object_path.cpp).
#include <optional>
#include <ostream>
#include <sstream>

#include "server/db/db_errors.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// Columns are qualified with O, so a select that uses this list must give its source that alias,
// as GetObject does.
constexpr const char* kObjectColumns3 =
    "O.RPL_GUID_DB, O.RPL_GUID_ID, O.PARENT_OBJECTS_DB, O.PARENT_OBJECTS_ID, O.CLASSES_DB, O.CLASSES_ID, "
    "O.ICONS_DB, O.ICONS_ID, O.NAME, O.LEVEL_INDEX, O.NOTE, O.LOCKED_UN, O.STATE_FLAG, O.SYSTEM_FLAG";

// The key as a 4.x object reader takes it: the solution and the object id.
std::string ObjectArgs(const TPlatform& p, int64_t solID, const TRPL_KEY& key) {
    // solID counts on 4.x alone; on 3.x both halves of key are passed and solID is ignored.
    if (p.DBVersionMajor == 4) return SqlInt(solID) + "," + SqlInt(key.ID);
    return SqlKey(key);
}

// The first column of the first row within the transaction pattern (reads
// commit what they started, also after a failure).
bool SelectOneText(TPlatform& p, const std::string& sql, std::string& errorText, std::string& value) {
    return RunInOwnTransaction(p, errorText, true, [&] {
        value = SelectText(p, sql);
        return true;
    });
}

// The rows of a select whose parameters args set, within the transaction
// pattern.
bool BoundSelectToStream(TPlatform& p, const std::string& sql, TSqlArgs args, std::ostream& out, bool asText,
                         std::string& errorText) {
    return RunInOwnTransaction(p, errorText, true, [&] {
        WriteBoundSelect(p, sql, [&](TIBSQL& q) { BindArgs(q, args); }, out, asText);
        return true;
    });
}

}  // namespace

// 4.x takes the columns as objects_by_key yields them. 3.x names its columns and adds two computed
// ones: CLASS_NAME, and SECURITY_ROOT, which is 1 when the object has a parent that objects_by_key
// doesn't return, and null otherwise.
bool TPlatform::GetObject(int64_t solID, const TRPL_KEY& key, std::ostream& out, bool asText,
                          std::string& errorText) {
    if (Is4x())
        return BoundSelectToStream(*this, "select * from objects_by_key(:SOL,:OID) O",
                                   {{"SOL", solID}, {"OID", key.ID}}, out, asText, errorText);
    const std::string sql = std::string("select ") + kObjectColumns3 +
                            ", (select path from class_path(O.CLASSES_DB,O.CLASSES_ID,' ')) as CLASS_NAME, "
                            "(select 1 from dbversion where o.parent_objects_db is not null and (select rpl_guid_db "
                            "from objects_by_key(o.parent_objects_db,o.parent_objects_id)) is null) as SECURITY_ROOT "
                            "from objects_by_key(" + ObjectArgs(*this, solID, key) + ") O";
    return SelectToStream(*this, sql, out, asText, errorText);
}

bool TPlatform::GetObjectSysInfo(int64_t solID, const TRPL_KEY& key, std::ostream& out, bool asText,
                                 std::string& errorText) {
    // RPL_LAST_UPDATE is asked for on 3.x alone; the rest of the select is shared, with ObjectArgs
    // giving the arguments for the version.
    const std::string sql = std::string("select LOCATED, LOCATED_UN, LAST_UPDATE, LAST_UPDATE_UN") +
                            (Is4x() ? "" : ", RPL_LAST_UPDATE") + " from objects_by_key(" +
                            ObjectArgs(*this, solID, key) + ")";
    return SelectToStream(*this, sql, out, asText, errorText);
}

// Lists the children of parent, or the top level when parent is null. 4.x runs one bound select
// and doesn't look at themes; 3.x builds its SQL from the themes and has a second select for users
// whose top level comes back empty.
bool TPlatform::GetObjectChildrenByThemes(int64_t solID, const TRPL_KEY* parent, bool asText,
                                          std::string& errorText, std::ostream& out,
                                          const std::string* themes) {
    errorText.clear();
    if (Is4x()) {
        const std::string sql =
            "select SOL_ID,OBJECT_ID,PARENT_ID,CSOL_ID,CLASS_ID,ICON_ID,NAME,O_NAME,ORDER_ID,LOCATED,"
            "LOCATED_UN,LAST_UPDATE, LAST_UPDATE_UN,LOCKED_UN,R_SECURED,STATE_FLAG,SYSTEM_FLAG,HAS_CHILDREN,"
            "CLASS_NAME,IS_JOINED,R_SELECT,R_UPDATE,R_MOVE  from object_children(:SOL,:PARENT,0) OBJ";
        // No parent has to arrive as SQL null, not as 0, so the argument is an empty optional in
        // that case.
        const std::optional<int64_t> parentID = parent ? std::optional<int64_t>(parent->ID) : std::nullopt;
        if (BoundSelectToStream(*this, sql, {{"SOL", solID}, {"PARENT", parentID}}, out, asText, errorText))
            return true;
        errorText = "getObjectChildrenByThemes: " + errorText;
        return false;
    }
    // The procedures take the parent as two arguments, so a missing one needs two nulls.
    const std::string parentText = parent ? SqlKey(*parent) : std::string("NULL,NULL");
    const std::string columns =
        "O.RPL_GUID_DB, O.RPL_GUID_ID, O.PARENT_OBJECTS_DB, O.PARENT_OBJECTS_ID, O.CLASSES_DB, O.CLASSES_ID, "
        "O.ICONS_DB, O.ICONS_ID, O.NAME, O.LEVEL_INDEX, O.NOTE, O.LOCKED_UN, O.STATE_FLAG, O.SYSTEM_FLAG, "
        "O.HAS_CHILDREN, (select path from class_path(O.CLASSES_DB,O.CLASSES_ID,' ')) as CLASS_NAME";
    std::string sql;
    // ThemeUnion3 gets both forms, a select for one theme and the select without a theme, and puts
    // the finished statement in sql; false means the theme list couldn't be used.
    if (!ThemeUnion3(themes, [&](const std::string& theme) {
            return "select " + columns + " from object_children_by_theme(" + parentText + ",0," + theme + ") O";
        }, "select " + columns + " from object_children(" + parentText + ",0) O", sql)) {
        errorText = "Invalid or empty record list";
        return false;
    }
    // Rows go to a buffer first: written straight to out, the result of an empty top level would
    // already stand there when the roots query below adds its own.
    std::ostringstream rows;
    bool empty = false;
    if (!SelectToStream(*this, sql, rows, asText, errorText, &empty)) {
        errorText = "getObjectChildrenByThemes: " + errorText;
        return false;
    }
    // Under a given parent no rows is a valid answer; the fallback is for the top level.
    if (parent || !empty) {
        out << rows.str();
        return true;
    }
    // An empty top level: the objects the user's groups may read are his roots.
    const std::string roots =
        "select 1 as SECURITY_ROOT, O.RPL_GUID_DB, O.RPL_GUID_ID, O.PARENT_OBJECTS_DB, O.PARENT_OBJECTS_ID, "
        "O.CLASSES_DB, O.CLASSES_ID, O.ICONS_DB, O.ICONS_ID, O.NAME, O.LEVEL_INDEX, O.NOTE, O.LOCKED_UN, "
        "O.STATE_FLAG, O.SYSTEM_FLAG, (select first 1 1 from objects c where c.parent_objects_db=O.rpl_guid_db "
        "and c.parent_objects_id=O.rpl_guid_id) as HAS_CHILDREN, "
        "(select path from class_path(O.CLASSES_DB,O.CLASSES_ID,' ')) as CLASS_NAME "
        "from security_objects so join security_members sm on sm.security_groups_db=so.security_groups_db "
        "and sm.security_groups_id=so.security_groups_id join objects O on O.rpl_guid_db=so.objects_db "
        "and O.rpl_guid_id=so.objects_id where sm.user_name=CURRENT_USER and so.r_select=1 "
        "order by 17 collate PXW_CSY, 10 collate PXW_CSY";
    // The order by of roots counts columns: 17 is CLASS_NAME and 10 is NAME. A column added or
    // removed before them in the select changes what the roots are sorted by.
    if (SelectToStream(*this, roots, out, asText, errorText)) return true;
    errorText = "getObjectChildrenByThemes: " + errorText;
    return false;
}

// 4.x returns the plain name of the object and doesn't look at kind; 3.x returns the path of the
// owning object.
bool TPlatform::GetObjectFullName(int64_t solID, const TRPL_KEY& key, TObjectKeyKind kind,
                                  std::string& errorText, std::string& fullName) {
    std::string sql;
    const std::string k = SqlKey(key);
    if (Is4x()) {
        sql = "select name as path from objects_by_key(" + SqlInt(solID) + "," + SqlInt(key.ID) + ")";
    } else {
        // A property leads to its object, a link to the object at its from end, and a link
        // property first to its link and then to that object. The joins on 1=1 just feed the key
        // found on the left into the next procedure; being left joins, they keep the row with a
        // null path when that finds nothing.
        switch (kind) {
        case TObjectKeyKind::Object:  // the database names every object: none for one the user may not read
            sql = "select path from object_full_name(" + k + ",' ') where (select HAS_ACCESS from "
                  "USER_HAS_ACCESS('objects'," + k + ",0)) = 1";
            break;
        case TObjectKeyKind::ObjectProperty:
            sql = "select n.path from object_props_by_key(" + k +
                  ") op left join object_full_name(op.objects_db,op.objects_id,' ') n on 1=1";
            break;
        case TObjectKeyKind::Relation:
            sql = "select n.path from object_rels_by_key(" + k +
                  ") r left join object_full_name(r.objects_db_from,r.objects_id_from,' ') n on 1=1";
            break;
        case TObjectKeyKind::RelationProperty:
            sql = "select n.path from obj_rel_props_by_key(" + k +
                  ") orp left join object_rels_by_key(orp.object_rels_db,orp.object_rels_id) r on 1=1"
                  " left join object_full_name(r.objects_db_from,r.objects_id_from,' ') n on 1=1";
            break;
        }
    }
    return SelectOneText(*this, sql, errorText, fullName);
}

}  // namespace kx
