#include "server/runtime/commands/view_form_commands.h"

#include <sstream>
#include <string>

#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"

namespace kx {

namespace {

bool UniViewRequest(TThrDMWorker& w) {
    return RunWorkerCommand(w, "uniViewResult", [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
        return worker.Platform()->UniViewRequest(worker.ParamText(), RequestInput(worker), result.Stream, error);
    });
}

bool PostObjectForm2(TThrDMWorker& w) {
    return RunWorkerCommand(
        w, "objectFormPosted2",
        [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
            std::ostringstream out;
            if (!worker.Platform()->PostObjectForm(worker.ParamText(), RequestInput(worker), out, error)) return false;
            result.Stream = std::move(out).str();
            result.ReplyText = worker.ParamText();
            return true;
        },
        "objectFormPostFailed");
}

}  // namespace

void AddViewFormCommands(TWorkerCommandTable& table) {
    table.Add("uniViewRequest", UniViewRequest);
    table.Add("postObjectForm2", PostObjectForm2);
}

}  // namespace kx
