#include "server/runtime/commands/timesheet_commands.h"

#include <sstream>

#include "server/platform/platform.h"
#include "server/platform/ledgers/timesheets.h"
#include "server/runtime/pool/dm_command_worker.h"

namespace kx {
namespace {

std::string_view RequestData(TThrDMWorker& worker) {
    return worker.Data() ? std::string_view(*worker.Data()) : std::string_view();
}

// A request whose rows come back as the named data block.
using TRowsRequest = bool (*)(TPlatform&, std::string_view, std::ostream&, std::string&);

TWorkerHandler RowsRequest(std::string replyName, TRowsRequest request) {
    return [replyName, request](TThrDMWorker& w) {
        return RunWorkerCommand(w, replyName, [&](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
            // The request's statements are the client's SQL text.
            TPlatform* sql = worker.Platform()->ClientSqlPlatform(error);
            if (sql == nullptr) return false;
            std::ostringstream out;
            const bool ok = request(*sql, RequestData(worker), out, error);
            result.Stream = std::move(out).str();
            return ok;
        });
    };
}

bool ItemUpdate(TThrDMWorker& w) {
    return RunWorkerCommand(
        w, "tsItemUpdateDone",
        [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
            TPlatform* sql = worker.Platform()->ClientSqlPlatform(error);
            if (sql == nullptr) return false;
            std::string results;
            if (!TimeSheetItemUpdate(*sql, worker.ParamText(), RequestData(worker), results, error))
                return false;
            result.ReplyText = worker.ParamText() + "," + results;
            return true;
        },
        "tsItemUpdateFailed");
}

}  // namespace

void AddTimeSheetCommands(TWorkerCommandTable& table) {
    table.Add("tsGroupsRequest", RowsRequest("tsGroups", &TimeSheetGroups));
    table.Add("tsItemsRequest", RowsRequest("tsItems", &TimeSheetItems));
    table.Add("tsItemUpdate", ItemUpdate);
}

}  // namespace kx
