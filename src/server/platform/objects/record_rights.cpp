#include "server/platform/objects/record_rights.h"

#include "server/db/db_errors.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

bool Access3(TPlatform& p, const TRPL_KEY& object, int64_t right) {
    int64_t allowed = 0;
    SelectIntBound(p, "select HAS_ACCESS from USER_HAS_ACCESS('objects', :DB, :ID, :RIGHT)",
                   {{"DB", object.DbID}, {"ID", object.ID}, {"RIGHT", right}}, allowed);
    return allowed == 1;
}

}  // namespace

void CheckObjectWriteRight(TPlatform& p, const TRPL_KEY& object) {
    // Administrators hold every right (their level is read once per connection).
    if (p.IsUserAdmin()) return;
    if (p.Is4x()) {
        CheckObjectUpdateRight(p, object.ID);
        return;
    }
    if (!ExistsBound(p, "select 1 from OBJECTS where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID",
                     {{"DB", object.DbID}, {"ID", object.ID}}))
        return;
    if (!Access3(p, object, 0) || !Access3(p, object, 2)) throw EDBError(kAccessDenied);
}


void CheckDefinitionRight(TPlatform& p) {
    if (!p.IsUserDesigner()) throw EDBError(kAccessDenied);
}

}  // namespace kx
