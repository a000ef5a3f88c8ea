#include "server/runtime/commands/command_shapes.h"

#include <sstream>

#include "server/platform/platform.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

void AddStreamCommand(TWorkerCommandTable& table, const char* command, const char* reply, TStreamOperation op,
                      const char* failName) {
    table.Add(command, [reply, op, failName](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, reply,
            [&](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
                std::ostringstream out;
                const bool ok = op(worker, out, result.ReplyText, error);
                result.Stream = out.str();
                return ok;
            },
            failName);
    });
}

std::string RequestInput(const TThrDMWorker& worker) { return worker.Data() ? *worker.Data() : std::string(); }

TRPL_KEY RequestKey(TThrDMWorker& worker) { return KeyParam(WorkerParams(worker), "key"); }

std::string KeyItem(const char* name, const TRPL_KEY& key) { return KeyParamItem(name, key.DbID, key.ID); }

bool MayDesign(TThrDMWorker& worker, std::string& error) {
    if (worker.Platform()->IsUserDesigner()) return true;
    error = kAccessDeniedText;
    return false;
}

bool MayAdminister(TThrDMWorker& worker, std::string& error) {
    if (worker.Platform()->IsUserAdmin()) return true;
    error = kAccessDeniedText;
    return false;
}

}  // namespace kx
