#include "server/platform/objects/record_rights.h"

#include "server/db/db_errors.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/platform.h"

namespace kx {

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
    if (!UserHasAccess3(p, object, 0) || !UserHasAccess3(p, object, 2)) throw EDBError(kAccessDenied);
}


void CheckDefinitionRight(TPlatform& p) {
    if (!p.IsUserDesigner()) throw EDBError(kAccessDenied);
}

}  // namespace kx
