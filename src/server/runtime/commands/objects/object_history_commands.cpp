/*
 * Adds two reads to the command table: the history of one object, found by its key, and the
 * details of the objects listed in the worker's data. Both collect the platform's output in a
 * string stream and return it in Stream.
 */
#include "server/runtime/commands/objects/object_history_commands.h"

#include <sstream>
#include <string>

#include "server/platform/platform.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

void AddObjectHistoryCommands(TWorkerCommandTable& t) {
    t.Add("getHistoryForObject", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "HistoryForObject", [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
            const StringList params = WorkerParams(worker);
            std::ostringstream out;
            // Here the return value alone decides, so a text left in error does not stop the reply
            // from being filled.
            if (!worker.Platform()->GetHistoryForObject(IntParam(params, "SOL_ID", 0), KeyParam(params, "key"), error,
                                                        out))
                return false;
            result.Stream = out.str();
            result.ReplyText = worker.ParamText();
            return true;
        });
    });
    // Its failure keeps the success name: the client reads both under it.
    t.Add("getObjectsDetails", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "ObjectsDetails",
            [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
                std::ostringstream out;
                const bool ok = worker.Platform()->GetObjectsDetails(worker.Data() ? *worker.Data() : std::string(),
                                                                     out, error);
                // Filled before the check below, so it holds the output of a failed read too. A
                // text in error makes the command fail even if the call returned true.
                result.Stream = out.str();
                return ok && error.empty();
            },
            "ObjectsDetails");
    });
}

}  // namespace kx
