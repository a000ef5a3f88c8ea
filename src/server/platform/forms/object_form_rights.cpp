#include "server/platform/forms/object_form_rights.h"

#include <string>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// The merged right of the statement's R_SEL and R_UPD columns.
TFormValueRight MergedRight(TPlatform& p, const std::string& sql) {
    TPlatformSQL q(p, sql);
    q.ExecQuery();
    const TFormValueRight right = q.Fields(0).GetAsInt64() == 0   ? fvrNone
                                  : q.Fields(1).GetAsInt64() == 0 ? fvrReadOnly
                                                                  : fvrReadWrite;
    q.Close();
    return right;
}

}  // namespace

TFormValueRight FormValueRight(TPlatform& p, int64_t objectID, const char* table, const char* column, int64_t id) {
    return MergedRight(p, std::string("select coalesce(min(so.R_SELECT), 1) * coalesce(min(sx.R_SELECT), 1) as R_SEL, "
                                      "coalesce(min(so.R_UPDATE), 1) * coalesce(min(sx.R_UPDATE), 1) as R_UPD from "
                                      "RDB$DATABASE left join USER_SECURITY_OBJECTS so on so.OBJECT_ID = ") +
                              SqlInt(objectID) + " left join " + table + " sx on sx." +
                              column + " = " + SqlInt(id));
}

TFormValueRight FormObjectRight(TPlatform& p, int64_t objectID) {
    return MergedRight(p, "select coalesce(min(so.R_SELECT), 1) as R_SEL, coalesce(min(so.R_UPDATE), 1) as R_UPD "
                          "from RDB$DATABASE left join USER_SECURITY_OBJECTS so on "
                          "so.OBJECT_ID = " +
                              SqlInt(objectID));
}

}  // namespace kx
