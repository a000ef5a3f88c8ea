/*
 * Decides by database lookups whether the current user may change a value, an object or its place
 * in the tree, and throws kAccessDenied if not. Value and object updates go through CheckRow,
 * which compares the bare table with the reading procedure. Tree operations go through
 * CheckObjectTreeRight and CheckMoveTarget, which ask OBJECT_RIGHTS on 4.x and USER_HAS_ACCESS on
 * 3.x. No state is kept between calls; objects_write.cpp runs the checks inside the transaction of
 * the write they guard.
 */
#include "server/platform/objects/object_rights.h"

#include <string>

#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

void CheckRow(TPlatform& p, const std::string& table, const std::string& idColumn,
              const std::string& reader, int64_t id) {
    // The order matters: this looks at the table itself, so below an empty answer of the reader
    // means hidden from the user, not missing.
    if (!ExistsBound(p, "select 1 from " + table + " where " + idColumn + "=:ID", {{"ID", id}})) return;
    TBoundSQL statement(p, "select R_UPDATE from " + reader + "(0,:ID)", {{"ID", id}});
    TIBSQL& q = statement.Run();
    const bool readable = q.GetOpen() && !q.Eof();
    // R_UPDATE 1 or null passes, 0 is refused, and so is a missing row.
    const bool denied = !readable || (!q.Fields(0).GetIsNull() && q.Fields(0).GetAsInteger() != 1);
    q.Close();
    if (denied) throw EDBError(kAccessDenied);
}

// 4.x: OBJECT_RIGHTS answers every right of the user on one object.
bool Right4(TPlatform& p, int64_t solID, int64_t objectID, const char* column) {
    int64_t allowed = 0;
    SelectIntBound(p, std::string("select ") + column + " from OBJECT_RIGHTS(:SOL, :ID)",
                   {{"SOL", solID}, {"ID", objectID}}, allowed);
    return allowed == 1;
}

bool ObjectExists(TPlatform& p, const TRPL_KEY& object, bool liveOnly) {
    const std::string live = liveOnly ? " and STATE_FLAG=0" : "";
    // OBJECT_ID alone finds a 4.x object; object.DbID plays no part.
    if (p.Is4x()) return ExistsBound(p, "select 1 from OBJECTS where OBJECT_ID=:ID" + live, {{"ID", object.ID}});
    return ExistsBound(p, "select 1 from OBJECTS where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID" + live,
                       {{"DB", object.DbID}, {"ID", object.ID}});
}

}  // namespace

void RequireAccess(bool allowed) {
    if (!allowed) throw EDBError(kAccessDenied);
}

bool UserHasAccess3(TPlatform& p, const TRPL_KEY& object, int64_t right) {
    int64_t allowed = 0;
    SelectIntBound(p, "select HAS_ACCESS from USER_HAS_ACCESS('objects', :DB, :ID, :RIGHT)",
                   {{"DB", object.DbID}, {"ID", object.ID}, {"RIGHT", right}}, allowed);
    return allowed == 1;
}

void CheckValueUpdateRight(TPlatform& p, bool relation, int64_t id) {
    if (relation)
        CheckRow(p, "OBJ_REL_PROPS", "ORPROP_ID", "obj_rel_props_by_key", id);
    else
        CheckRow(p, "OBJECT_PROPS", "OPROP_ID", "object_props_by_key", id);
}

void CheckObjectUpdateRight(TPlatform& p, int64_t objectID) {
    CheckRow(p, "OBJECTS", "OBJECT_ID", "objects_by_key", objectID);
}

void CheckObjectTreeRight(TPlatform& p, int64_t solID, const TRPL_KEY& object, TTreeRight right) {
    if (!ObjectExists(p, object, false)) return;
    if (!p.Is4x()) {
        RequireAccess(UserHasAccess3(p, object, 0) && UserHasAccess3(p, object, right == TTreeRight::Delete ? 3 : 4));
        return;
    }
    // Tested after the existence check and before the two OBJECT_RIGHTS queries, which an
    // administrator then doesn't need.
    if (p.IsUserAdmin()) return;
    RequireAccess(Right4(p, solID, object.ID, "R_SELECT") &&
                  Right4(p, solID, object.ID, right == TTreeRight::Delete ? "R_INSDEL" : "R_MOVE"));
}

void CheckMoveTarget(TPlatform& p, int64_t solID, const TRPL_KEY& parent) {
    if (!p.Is4x() && parent.IsEmpty()) return;  // the top of a 3.x tree
    // Unlike in CheckObjectTreeRight, a missing parent is refused here.
    RequireAccess(ObjectExists(p, parent, true));
    if (!p.Is4x()) {
        RequireAccess(UserHasAccess3(p, parent, 0));
        return;
    }
    RequireAccess(p.IsUserAdmin() || Right4(p, solID, parent.ID, "R_SELECT"));
}

}  // namespace kx
