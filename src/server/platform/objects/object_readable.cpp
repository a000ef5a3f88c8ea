#include "server/platform/objects/object_readable.h"

#include "server/db/db_errors.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/platform.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/record_batch.h"

namespace kx {

std::string ObjectRightsCall(int64_t solID, const std::string& object) {
    return ObjectRightsCall(std::to_string(solID), object);
}

std::string ObjectRightsCall(const std::string& solution, const std::string& object) {
    return "OBJECT_RIGHTS(" + solution + ", " + object + ")";
}

TObjectReadable ObjectReadable(TPlatform& p, int64_t solID, const TRPL_KEY& object) {
    int64_t allowed = 0;
    if (p.Is4x()) {
        if (!ExistsBound(p, "select 1 from OBJECTS where OBJECT_ID=:OID", {{"OID", object.ID}}))
            return TObjectReadable::Missing;
        SelectIntBound(p, "select R_SELECT from OBJECT_RIGHTS(:SOL, :OID)", {{"SOL", solID}, {"OID", object.ID}},
                       allowed);
    } else {
        if (!ExistsBound(p, "select 1 from OBJECTS where RPL_GUID_DB=:DB and RPL_GUID_ID=:ID",
                         {{"DB", object.DbID}, {"ID", object.ID}}))
            return TObjectReadable::Missing;
        allowed = p.HasAccess("objects", &object, 0) ? 1 : 0;
    }
    return allowed == 1 ? TObjectReadable::Readable : TObjectReadable::Denied;
}

void CheckObjectReadable(TPlatform& p, int64_t solID, const TRPL_KEY& object) {
    switch (ObjectReadable(p, solID, object)) {
        case TObjectReadable::Missing: throw EDBError(kNoMatchingRecord);
        case TObjectReadable::Denied: throw EDBError(kAccessDenied);
        case TObjectReadable::Readable: return;
    }
}

}  // namespace kx
