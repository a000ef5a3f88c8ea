// The user's type-library scheme. Every value of a parameter text reaches SQL bound or as a checked
// integer.
#include "common/protocol/line_protocol.h"
#include "common/text/param_list.h"
#include "server/db/db_errors.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/templates/stored_templates3.h"

namespace kx {
namespace {

}  // namespace

bool TPlatform::UploadTypeLibScheme(std::string_view scheme, const std::string& params, std::string& errorText) {
    if (TrimmedParam(ParseParamsText(params), "name").empty() || scheme.empty()) {
        errorText = kInvalidParameterList;
        return false;
    }
    // One scheme per user: the row of the connection's user is replaced.
    return RunInOwnTransaction(*this, errorText, false, [&] {
        const int64_t updated =
            ExecBound(*this,
                      "update SELECTIONS set DEFINITION = :D where NAME = '_tlscheme' and USER_NAME = " + ActingUserSql(),
                      {{"D", scheme}});
        if (updated > 0) return true;
        ExecBound(*this,
                  Is4x() ? "insert into SELECTIONS (SOL_ID, SELECTION_ID, NAME, DEFINITION, USER_NAME) "
                           "values (0, gen_id(RPL_SELECTIONS_ID, 1), '_tlscheme', :D, " + ActingUserSql() + ")"
                         : "insert into SELECTIONS (NAME, DEFINITION, USER_NAME) values ('_tlscheme', :D, CURRENT_USER)",
                  {{"D", scheme}});
        return true;
    });
}

}  // namespace kx
