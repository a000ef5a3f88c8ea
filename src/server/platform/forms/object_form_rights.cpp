/*
 * Answers how far the user may go with a form value by asking the database for one select right
 * and one update right and turning the pair into none, read-only or read-write. Both public
 * functions build a statement over the object's rights and pass it to MergedRight, which reads the
 * columns by position, so R_SEL must stay first and R_UPD second.
 */
#include "server/platform/forms/object_form_rights.h"

#include <string>

#include "server/platform/objects/object_readable.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// The merged right of the statement's R_SEL and R_UPD columns.
TFormValueRight MergedRight(TPlatform& p, const std::string& sql) {
    TPlatformSQL q(p, sql);
    q.ExecQuery();
    // The select right is tested first: a value that can't be read is fvrNone even when its update
    // right is 1.
    const TFormValueRight right = q.Fields(0).GetAsInt64() == 0   ? fvrNone
                                  : q.Fields(1).GetAsInt64() == 0 ? fvrReadOnly
                                                                  : fvrReadWrite;
    q.Close();
    return right;
}

std::string ObjectRights(int64_t solID, int64_t objectID) {
    return ObjectRightsCall(solID, SqlInt(objectID)) + " so";
}

}  // namespace

// Rights multiply, so a 0 on either side wins: an object right of 1 with matching rows 1 and 0
// gives 1 * 0 = 0. Without a matching row min is null and coalesce makes it 1.
TFormValueRight FormValueRight(TPlatform& p, int64_t solID, int64_t objectID, const char* table, const char* column,
                               int64_t id) {
    return MergedRight(p, "select so.R_SELECT * coalesce(min(sx.R_SELECT), 1) as R_SEL, so.R_UPDATE * "
                          "coalesce(min(sx.R_UPDATE), 1) as R_UPD from " + ObjectRights(solID, objectID) +
                              " left join " + table + " sx on sx." + column + " = " + SqlInt(id) +
                              " group by so.R_SELECT, so.R_UPDATE");
}

TFormValueRight FormObjectRight(TPlatform& p, int64_t solID, int64_t objectID) {
    return MergedRight(p, "select so.R_SELECT as R_SEL, so.R_UPDATE as R_UPD from " + ObjectRights(solID, objectID));
}

}  // namespace kx
