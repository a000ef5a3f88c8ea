// The statements of the filtered object tree.
#include <string>

#include "client/core/schema/kept_tables_sql.h"
#include "client/core/session/filtered_tree_cmm.h"

namespace kx {
namespace {

// The columns of a 4.x object row after the key and stamp columns: class,
// icon, the name as the class shows it, note, lock, flags, place in the
// tree and the merged rights of the logged-in user.
constexpr const char* kObjectColumns4 =
    "  oc.SOL_ID as CSOL_ID, oc.CLASS_ID, "
    "  obj.ICON_ID, "
    "      CASE "
    "         WHEN (oc.FIXED_NAME=0) THEN oc.NAME||' '||obj.NAME "
    "         WHEN (oc.FIXED_NAME=1) THEN oc.NAME "
    "       ELSE obj.NAME "
    "      END as NAME, "
    "  obj.NOTE, obj.LOCKED_UN, "
    "  obj.STATE_FLAG, obj.SYSTEM_FLAG, obj.FLAG_DB,  ot.SOL_ID, ot.PARENT_ID, ot.ORDER_ID, ot.LOCATED, "
    "ot.LOCATED_UN  , "
    "  1 as r_select, "
    "  (select R from R_MERGE(so.R_UPDATE,sc.R_UPDATE,null)) as r_update, "
    "  (select R from R_MERGE(so.R_MOVE,sc.R_MOVE,null)) as r_move ";

// The objects and tree rows the user may read, with his merged rights (his
// own and his groups') on each object and its class.
std::string TreeJoin4(int64_t solId) {
    return "from V_OBJECTS obj "
           "join V_OBJECT_TREE ot on ot.OBJECT_ID = obj.OBJECT_ID and ot.SOL_ID =" +
           std::to_string(solId) + " ";
}

constexpr const char* kClassAndRightsJoins4 =
    "left outer join CLASS_MAP cm on cm.SOURCE_SOL_ID=ot.SOL_ID and cm.DEST_SOL_ID=obj.CSOL_ID and "
    "cm.DEST_ID=obj.CLASS_ID "
    "left outer join CLASSES oc "
    "on oc.SOL_ID= COALESCE(cm.SOURCE_SOL_ID, obj.CSOL_ID) and oc.CLASS_ID=COALESCE(cm.SOURCE_ID, obj.CLASS_ID) "
    "left outer join USER_SECURITY_OBJECTS so on so.OBJECT_ID=obj.OBJECT_ID "
    "left outer join USER_SECURITY_CLASSES sc on sc.SOL_ID=obj.CSOL_ID and sc.CLASS_ID=obj.CLASS_ID ";

constexpr const char* kSelectRight4 = "where   coalesce(so.R_SELECT,1)=1 and coalesce(sc.R_SELECT,1)=1 ";

std::string Paging(int pageSize, int64_t offset) {
    return "select first " + std::to_string(pageSize) + " skip " + std::to_string(offset);
}

}  // namespace

std::string NodeKeyText(const TRPL_KEY& key) { return std::to_string(key.DbID) + "_" + std::to_string(key.ID); }

std::string FilteredPageStatement(int gen, int64_t solId, const std::string& condition, int pageSize,
                                  int64_t offset) {
    if (gen == 3)
        return Paging(pageSize, offset) + " * from " + kept_sql::Objects(gen) + " obj where " + condition +
               " order by obj.parent_objects_db, obj.parent_objects_id";
    return Paging(pageSize, offset) +
           "  obj.OBJECT_ID, obj.LAST_UPDATE, "
           "  (select count(parent_id) from object_parents(ot.sol_id, obj.object_id))as P_COUNT, " +
           kObjectColumns4 + TreeJoin4(solId) + kClassAndRightsJoins4 + kSelectRight4 + "  and " + condition +
           " order by 3";
}

std::string FilteredAncestorStatement(int gen, int64_t solId, const std::string& keyList) {
    if (gen == 3)
        return "select distinct * from " + kept_sql::Objects(gen) + " obj where (" + keyList +
               ") order by obj.PARENT_OBJECTS_ID desc, obj.PARENT_OBJECTS_DB desc";
    return std::string("select distinct   obj.OBJECT_ID, obj.LAST_UPDATE, ") + kObjectColumns4 + TreeJoin4(solId) +
           " " + kClassAndRightsJoins4 + kSelectRight4 + "  and oc.FLAG_TREE<>2   and (" + keyList + ") ";
}

}  // namespace kx
