#include "server/runtime/commands/lock_commands.h"

#include <string>

#include "common/text/param_list.h"
#include "server/platform/lock_engine.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/platform.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

int32_t SessionIdParam(TThrDMWorker& worker) {
    return static_cast<int32_t>(std::stoll(worker.Param("SessionID")));
}

using TLockOperation = int (TLockEngine::*)(const std::string&, int32_t, std::string&);

// The engine's reply text answers both outcomes; result 1 is the success.
void AddLockCommand(TWorkerCommandTable& t, const char* command, const char* reply, const char* failed,
                    TLockOperation operation) {
    t.Add(command, [=](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, reply,
            [&](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
                std::string text;
                const int code =
                    (worker.Platform()->LockEngine().*operation)(worker.ParamText(), SessionIdParam(worker), text);
                result.ReplyText = text;
                error = text;
                return code == TLockEngine::kDone;
            },
            failed);
    });
}

}  // namespace

void AddLockCommands(TWorkerCommandTable& t) {
    AddLockCommand(t, "LockObject", "LockedObject", "LockObjectFailed", &TLockEngine::LockObject);
    AddLockCommand(t, "UnLockObject", "UnLockedObject", "UnLockObjectFailed", &TLockEngine::UnLockObject);
    // The option holds for every session of the database: administrators only.
    t.Add("setLockOpt", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "LockOpt",
            [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
                TPlatform& p = *worker.Platform();
                if (!p.IsUserAdmin()) {
                    error = kAccessDenied;
                    return false;
                }
                const bool value = ParamValue(WorkerParams(worker), "lock") == "1";
                if (!p.LockEngine().SetLockOpt(value, error)) return false;
                result.ReplyText = worker.ParamText();
                return true;
            },
            "LockOptFailed");
    });
    t.Add("getLockOpt", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "LockOpt",
            [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
                bool value = ParamValue(WorkerParams(worker), "lock") == "1";
                if (!worker.Platform()->LockEngine().GetLockOpt(value, error)) return false;
                result.ReplyText = worker.ParamText();
                return true;
            },
            "LockOptFailed");
    });
    // Without an answer the client's session would wait for ever, and every
    // later reply of the session behind it.
    for (const char* command : {"getLockList", "updateLocks"})
        t.Add(command, [](TThrDMWorker& w) {
            return RunWorkerCommand(w, kCommandFail, [](TThrDMWorker&, TWorkerResult&, std::string& error) {
                error = "NOT_SUPPORTED";
                return false;
            });
        });
}

}  // namespace kx
