#include "server/runtime/commands/sheet_commands.h"

#include <sstream>
#include <string>

#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/dm_command_worker.h"
#include "server/runtime/worker_commands.h"

namespace kx {

namespace {

// The pair always travels quoted; a quote inside the name is doubled.
std::string QuotedPair(const std::string& name, const std::string& value) {
    std::string text = "\"" + name + "=";
    for (char c : value) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

bool GetObjectsSheet(TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
    std::ostringstream out;
    std::string name, fields, warning;
    if (!worker.Platform()->GetObjectsSheet(RequestInput(worker), worker.ParamText(), name, fields, out, error,
                                            warning))
        return false;
    result.Stream = out.str();
    result.ReplyText = QuotedPair("template_name", name);
    // The rows written before a failing row are answered; the failure follows.
    result.Warning = warning;
    return true;
}

}  // namespace

void AddSheetCommands(TWorkerCommandTable& t) {
    t.Add("getObjectsSheet", [](TThrDMWorker& w) { return RunWorkerCommand(w, "objectsSheet", GetObjectsSheet); });
    t.Add("getFilterAvailableColumns", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "filterAvailableColumns",
            [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
                std::ostringstream out;
                if (!worker.Platform()->GetFilterAvailableColumns(out, error)) return false;
                result.Stream = out.str();
                return true;
            },
            "filterAvailableColumnsFailed");
    });
}

}  // namespace kx
