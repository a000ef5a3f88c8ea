// The path of an object: the full names of its ancestors from the top down
// to the object, joined by "\". A hidden object has none (as its full name),
// and a hidden ancestor is left out, so that no name the user may not read
// is shown. 4.x: the database's OBJECT_PATH does so; a 3.x database's own
// object_path names every ancestor, so the path is built here from the
// objects that user_has_access lets the user read.
#include <string>

#include "server/platform/objects/object_rights.h"
#include "server/platform/platform.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"

namespace kx {

namespace {

constexpr int kMaxDepth = 256;

// The object's parent; false when the object does not exist.
bool Parent3(TPlatform& p, const TRPL_KEY& object, TRPL_KEY& parent) {
    TPlatformSQL q(p, "select PARENT_OBJECTS_DB, PARENT_OBJECTS_ID from OBJECTS where RPL_GUID_DB=" +
                          SqlInt(object.DbID) + " and RPL_GUID_ID=" + SqlInt(object.ID));
    q.ExecQuery();
    const bool found = q.GetOpen() && !q.Eof();
    if (found)
        parent = {q.Fields(0).GetIsNull() ? 0 : q.Fields(0).GetAsInt64(),
                  q.Fields(1).GetIsNull() ? 0 : q.Fields(1).GetAsInt64()};
    q.Close();
    return found;
}

std::string VisiblePath3(TPlatform& p, const TRPL_KEY& key) {
    std::string path;
    TRPL_KEY current = key;
    for (int depth = 0; depth < kMaxDepth && !current.IsEmpty(); ++depth) {
        TRPL_KEY parent;
        if (!Parent3(p, current, parent)) break;
        if (UserHasAccess3(p, current, 0)) {
            const std::string label = SelectText(p, "select path from object_full_name(" + SqlKey(current) + ",' ')");
            path = depth == 0 ? label : label + "\\" + path;
        } else if (depth == 0) {
            return {};
        }
        if (parent == current) break;
        current = parent;
    }
    return path;
}

}  // namespace

bool TPlatform::GetObjectPath(int64_t solID, const TRPL_KEY& key, std::string& errorText, std::string& path) {
    return RunInOwnTransaction(*this, errorText, true, [&] {
        path = Is4x() ? SelectText(*this, "select path from object_path(" + SqlInt(solID) + "," + SqlInt(key.ID) +
                                              ",' ','\\')")
                      : VisiblePath3(*this, key);
        return true;
    });
}

}  // namespace kx
