#include "server/runtime/commands/view_form_commands.h"

#include <string>

#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/dm_command_worker.h"

namespace kx {

namespace {

bool UniViewRequest(TThrDMWorker& w) {
    return RunWorkerCommand(w, "uniViewResult", [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
        return worker.Platform()->UniViewRequest(worker.ParamText(), RequestInput(worker), result.Stream, error);
    });
}

}  // namespace

void AddViewFormCommands(TWorkerCommandTable& table) { table.Add("uniViewRequest", UniViewRequest); }

}  // namespace kx
