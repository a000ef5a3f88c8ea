/*
 * Runs one queued command on the worker's thread: the plug-ins get the first offer, then the
 * handler table, and an unknown name is answered as a normal result. Commands that only read run
 * first in a read-only transaction and a second time in an ordinary one when the database refuses
 * a write. Replies are written to the shared result area under its lock, and failures are reported
 * after that lock is released. The plug-ins are loaded after each login and unloaded before the
 * connection goes.
 */
#include "server/runtime/pool/dm_command_worker.h"

#include "server/platform/platform.h"
#include "server/platform/platform_plugins.h"
#include "server/runtime/plugins/srv_plugin.h"

#include "server/db/ib_database.h"
#include "server/platform/platform.h"
#include "server/runtime/pool/read_only_commands.h"

namespace kx {

// What the platform's user forms ask of the connection's plug-ins.
class TThrDMWorker::TPluginBridge : public TPlatformPlugins {
public:
    explicit TPluginBridge(TSrvPluginList& list) : list_(list) {}
    bool HasCommand(const std::string& command) override { return list_.IndexOf(command) >= 0; }
    bool RunCommand(const std::string& command, const std::string& params, std::string& result,
                    std::string& errorText) override {
        // The plug-in's own reply name is dropped here; its reply text reaches the caller only as
        // the error text of a failure.
        std::string replyName = command, replyText;
        if (list_.ProcessCommand(list_.IndexOf(command), params, nullptr, replyName, replyText, result)) return true;
        errorText = replyText;
        return false;
    }

private:
    TSrvPluginList& list_;
};

TThrDMWorker::TThrDMWorker(TPostToOwner post, StringList params, const TWorkerCommandTable& commands)
    : TThrBaseDMWorker(std::move(post), std::move(params)), commands_(commands),
      plugins_(std::make_unique<TSrvPluginList>()) {}

TThrDMWorker::~TThrDMWorker() = default;

// False or an exception here makes Connect fail the whole login. Without plug-ins no bridge is
// made.
bool TThrDMWorker::AfterConnect() {
    TPlatform* platform = Platform();
    if (!platform) return false;
    plugins_->LoadFromFolder(ServerPluginFolder());
    if (plugins_->Count() == 0) return true;
    const StringList params = ParamList();
    plugins_->SetConnection(platform->Transaction.get(), &params);
    bridge_ = std::make_unique<TPluginBridge>(*plugins_);
    platform->Plugins = bridge_.get();
    return true;
}

// The order matters: the plug-ins let go of the connection while it still exists, the platform
// forgets the bridge before the bridge is destroyed, and the base class destroys the platform
// last. A plug-in's exception must not keep the connection from closing.
void TThrDMWorker::Cleanup() {
    try {
        plugins_->SetConnection(nullptr, nullptr);
        plugins_->UnloadAll();
    } catch (const std::exception&) {
    }
    if (TPlatform* platform = Platform()) platform->Plugins = nullptr;
    bridge_.reset();
    TThrBaseDMWorker::Cleanup();
}

// Called by the pool (any thread): the plug-ins hear of it on the worker thread,
// before its next command, as every call of a connection comes from there.
void TThrDMWorker::SetParamValue(const std::string& name, const std::string& value) {
    // Stored before the flag is raised, so that a worker that sees the flag reads the new value.
    TThrBaseDMWorker::SetParamValue(name, value);
    optionsChanged_ = true;
}

bool TThrDMWorker::ExecutePluginCommand(bool& result) {
    result = false;
    // The flag is cleared before the list is read: a change that arrives in between raises it
    // again and is passed on before the next command.
    if (optionsChanged_.exchange(false) && plugins_->Count() > 0) plugins_->SetOptions(ParamList());
    const int index = plugins_->IndexOf(Command());
    if (index < 0) return false;
    bool ok = false;
    {
        TResultGuard guard(*this);
        TWorkerResult& r = guard.Result();
        r.ReplyName = Command();
        ok = plugins_->ProcessCommand(index, ParamText(), Data(), r.ReplyName, r.ReplyText, r.Stream);
        if (!ok) r.Stream.clear();
    }
    // Reported outside the guard's block, because the pool fetches a result through TakeResult,
    // which needs the same lock.
    if (!ok) ReportFailure();
    result = ok;
    return true;
}

bool TThrDMWorker::ExecuteCommand() {
    bool result = false;
    if (ExecutePluginCommand(result)) return result;
    if (const TWorkerHandler* handler = commands_.Find(Command())) {
        // A select's statement is its parameter text, or in its parameters document.
        const bool monitoring = ReadsMonitoringTables(ParamText()) || (Data() && ReadsMonitoringTables(*Data()));
        if (IsReadOnlyCommand(Command()) && !monitoring) return ExecuteReading(*handler);
        return (*handler)(*this);
    }
    // True although nothing ran: the worker goes to Result, not through the failure report.
    TResultGuard guard(*this);
    guard.Result().ReplyName = kCommandFail;
    guard.Result().ReplyText = "UnknownCommand: \"" + Command() + "\"";
    return true;
}

namespace {

// Transactions the platform starts in the scope only read; the scope ends
// the use of a read transaction that an aborted command left open.
class TReadingScope {
public:
    explicit TReadingScope(TPlatform& platform) : platform_(platform) {
        platform_.Transaction->ReadsOnly = true;
    }
    ~TReadingScope() {
        // Also runs when the handler throws, so neither the flag nor an open transaction reaches
        // the second run or the next command.
        platform_.Transaction->ReadsOnly = false;
        if (platform_.InTransaction()) platform_.Rollback();
    }

private:
    TPlatform& platform_;
};

}  // namespace

bool TThrDMWorker::ExecuteReading(const TWorkerHandler& handler) {
    TPlatform* platform = Platform();
    // A transaction already open is the one to read in.
    if (platform == nullptr || platform->InTransaction()) return handler(*this);
    bool ok = false;
    bool refused = false;
    {
        TReadingScope scope(*platform);
        // From here ReportFailure only notes a failure, so the session doesn't hear of a refusal
        // that the second run may turn into a success.
        HoldFailures(true);
        try {
            ok = handler(*this);
        } catch (const std::exception& e) {
            HoldFailures(false);
            DropHeldFailure();
            if (!IsReadOnlyRefusal(e.what())) throw;
            refused = true;
        }
        HoldFailures(false);
    }
    // A handler that failed without throwing left its error text in the result area. A refused
    // write leads to the second run; another failure is reported now, after the scope has rolled
    // back.
    if (!refused && FailureHeld()) {
        TWorkerResult& result = LockResult();
        refused = IsReadOnlyRefusal(result.ReplyText);
        UnlockResult();
        if (!refused) ReleaseHeldFailure();
    }
    if (!refused) return ok;
    DropHeldFailure();
    {
        // As before any command: the next run fills the result area afresh.
        TResultGuard guard(*this);
        const uint8_t kind = guard.Result().StreamKind;
        guard.Result() = TWorkerResult{};
        guard.Result().StreamKind = kind;
    }
    // The handler starts again from its beginning, with ReadsOnly off and failures reported at
    // once, so whatever it did outside the database and the result area is done twice.
    return handler(*this);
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
        // The error text replaces even a reply text that op had set itself.
        if (!ok) {
            result.Stream.clear();
            result.ReplyName = failName;
            result.ReplyText = error;
        }
    }
    if (!ok) worker.ReportFailure();
    return ok;
}

}  // namespace kx
