// Stored selections and templates that a session removes on its own
// connection, the user's type-library scheme, and the cancel of a query
// run. Every value of a parameter text reaches SQL bound or as a checked
// integer.
#include "common/protocol/line_protocol.h"
#include "common/text/param_list.h"
#include "server/db/db_errors.h"
#include "server/platform/object_sql.h"
#include "server/platform/platform.h"

namespace kx {
namespace {

constexpr std::string_view kInvalidParams = "Invalid parameter list";

std::string Trimmed(const StringList& params, std::string_view name) {
    return std::string(TrimRequestLine(ParamValue(params, name)));
}

}  // namespace

bool TPlatform::DeleteSelection(const std::string& params, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    const std::string db = Trimmed(list, "db"), id = Trimmed(list, "id"), user = Trimmed(list, "user");
    errorText.clear();
    // A missing db or id gives false with an empty error text, whereas a value that is no 32-bit
    // integer gives the invalid-parameters message.
    if (db.empty() || id.empty()) return false;
    const auto dbValue = TryStrToInt32(db), idValue = TryStrToInt32(id);
    if (!dbValue || !idValue) {
        errorText = kInvalidParams;
        return false;
    }
    std::string sql = Is4x() ? "delete from SELECTIONS where SOL_ID = " + SqlInt(*dbValue) +
                                   " and SELECTION_ID = " + SqlInt(*idValue)
                             : "delete from SELECTIONS where RPL_GUID_DB = " + SqlInt(*dbValue) +
                                   " and RPL_GUID_ID = " + SqlInt(*idValue);
    // Without a user the key alone decides, whoever owns the selection. With one, the names are
    // compared by the rules of this collation.
    if (!user.empty()) sql += " and USER_NAME collate PXW_CSY = :U";
    return RunInOwnTransaction(*this, errorText, false, [&] {
        if (user.empty()) ExecCount(*this, sql);
        else ExecBound(*this, sql, {{"U", user}});
        return true;
    });
}

bool TPlatform::DeleteTemplate(const std::string& params, std::string& errorText) {
    const StringList list = ParseParamsText(params);
    const std::string location = Trimmed(list, "location"), extension = Trimmed(list, "extension");
    const std::string user = Trimmed(list, "user");
    return RunInOwnTransaction(*this, errorText, false, [&] {
        if (Is4x()) {
            // A missing or unreadable SOL_ID becomes -1, and the delete then looks for that value.
            // On this branch the user plays no part.
            const int64_t solID = TryStrToInt32(Trimmed(list, "SOL_ID")).value_or(-1);
            ExecBound(*this,
                      "delete from TEMPLATES where SOL_ID = " + SqlInt(solID) + " and NAME = :N and EXTENSION = :E",
                      {{"N", location}, {"E", extension}});
        } else if (user.empty()) {
            // A null never equals a bound value, so rows without a user need a statement of their
            // own. Without a user only those rows are removed, not the ones users own.
            ExecBound(*this, "delete from TEMPLATES where NAME = :N and EXTENSION = :E and USER_NAME is null",
                      {{"N", location}, {"E", extension}});
        } else {
            ExecBound(*this, "delete from TEMPLATES where NAME = :N and EXTENSION = :E and USER_NAME = :U",
                      {{"N", location}, {"E", extension}, {"U", user}});
        }
        return true;
    });
}

bool TPlatform::UploadTypeLibScheme(std::string_view scheme, const std::string& params, std::string& errorText) {
    // The name has to be present, but its value is not used: the row is always stored as
    // '_tlscheme'.
    if (Trimmed(ParseParamsText(params), "name").empty() || scheme.empty()) {
        errorText = kInvalidParams;
        return false;
    }
    // One scheme per user: the row of the connection's user is replaced.
    return RunInOwnTransaction(*this, errorText, false, [&] {
        // The number of updated rows decides: only when the user has no row yet does the insert
        // follow, in the same transaction.
        const int64_t updated =
            ExecBound(*this,
                      "update SELECTIONS set DEFINITION = :D where NAME = '_tlscheme' and USER_NAME = CURRENT_USER",
                      {{"D", scheme}});
        if (updated > 0) return true;
        // On 4.x the insert supplies the key itself, 0 and the next generator number; on older
        // databases it names no key columns.
        ExecBound(*this,
                  Is4x() ? "insert into SELECTIONS (SOL_ID, SELECTION_ID, NAME, DEFINITION, USER_NAME) "
                           "values (0, gen_id(RPL_SELECTIONS_ID, 1), '_tlscheme', :D, CURRENT_USER)"
                         : "insert into SELECTIONS (NAME, DEFINITION, USER_NAME) values ('_tlscheme', :D, CURRENT_USER)",
                  {{"D", scheme}});
        return true;
    });
}

void TPlatform::CancelQuery(const std::string& queryId) {
    // Query templates of the older protocol do not run on a session's own
    // platform, so no run can carry this id.
    (void)queryId;
}

}  // namespace kx
