#include "server/platform/object_rights.h"

#include <string>

#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

void CheckRow(TPlatform& p, const std::string& table, const std::string& idColumn,
              const std::string& reader, int64_t id) {
    int64_t exists = 0;
    if (!SelectInt(p, "select 1 from " + table + " where " + idColumn + "=" + SqlInt(id), exists)) return;
    TPlatformSQL q(p, "select R_UPDATE from " + reader + "(0," + SqlInt(id) + ")");
    q.ExecQuery();
    const bool readable = q.GetOpen() && !q.Eof();
    const bool denied = !readable || (!q.Fields(0).GetIsNull() && q.Fields(0).GetAsInteger() != 1);
    q.Close();
    if (denied) throw EDBError(kAccessDenied);
}

}  // namespace

void CheckValueUpdateRight(TPlatform& p, bool relation, int64_t id) {
    if (relation)
        CheckRow(p, "OBJ_REL_PROPS", "ORPROP_ID", "obj_rel_props_by_key", id);
    else
        CheckRow(p, "OBJECT_PROPS", "OPROP_ID", "object_props_by_key", id);
}

void CheckObjectUpdateRight(TPlatform& p, int64_t objectID) {
    CheckRow(p, "OBJECTS", "OBJECT_ID", "objects_by_key", objectID);
}

}  // namespace kx
