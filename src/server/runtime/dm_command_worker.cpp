/*
 * Carries out one command of a worker and turns its outcome into a named reply. ExecuteCommand
 * offers the command to the plug-ins, then to the command table, and answers an unknown one
 * itself; RunWorkerCommand is the frame around a single operation.
 */
#include "server/runtime/dm_command_worker.h"


namespace kx {

TThrDMWorker::TThrDMWorker(TPostToOwner post, StringList params, const TWorkerCommandTable& commands)
    : TThrBaseDMWorker(std::move(post), std::move(params)), commands_(commands) {}

// The return value says whether a plug-in took the command, result how it went; false here sends
// ExecuteCommand on to the table.
bool TThrDMWorker::ExecutePluginCommand(bool& result) {
    result = false;
    return false;
}

bool TThrDMWorker::ExecuteCommand() {
    bool result = false;
    if (ExecutePluginCommand(result)) return result;
    if (const TWorkerHandler* handler = commands_.Find(Command())) return (*handler)(*this);
    TResultGuard guard(*this);
    guard.Result().ReplyName = kCommandFail;
    guard.Result().ReplyText = "UnknownCommand: \"" + Command() + "\"";
    return true;
}

bool RunWorkerCommand(TThrDMWorker& worker, std::string_view replyName, const TWorkerOperation& op,
                      std::string_view failName) {
    bool ok = false;
    {
        TResultGuard guard(worker);
        TWorkerResult& result = guard.Result();
        result.ReplyName = replyName;
        std::string error;
        ok = op(worker, result, error);  // an exception answers commandException (thread loop)
        if (!ok) {
            // Output the operation wrote before failing is dropped, so a failure reply carries its
            // error text alone.
            result.Stream.clear();
            result.ReplyName = failName;
            result.ReplyText = error;
        }
    }
    // ReportFailure runs after the block, when the result guard is gone.
    if (!ok) worker.ReportFailure();
    return ok;
}

}  // namespace kx
