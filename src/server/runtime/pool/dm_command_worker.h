#pragma once
// TThrDMWorker: the pool's connection worker with the command dispatcher.
// A queued command reaches its handler by its exact name (the daemon has
// already mapped the client's spelling); server plug-ins get the first
// offer once they exist. Unknown names answer commandFail
// "UnknownCommand: "<name>"" as a normal result.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/runtime/pool/dm_worker.h"
#include "server/runtime/pool/worker_commands.h"

namespace kx {

class TSrvPluginList;

inline constexpr std::string_view kCommandFail = "commandFail";
// The reply of a failed SQL text (a query or a set-up script).
inline constexpr std::string_view kSqlTxtFailed = "sqlTxtFailed";

class TThrDMWorker : public TThrBaseDMWorker {
public:
    TThrDMWorker(TPostToOwner post, StringList params, const TWorkerCommandTable& commands = DefaultWorkerCommands());

    ~TThrDMWorker() override;

    // The plain-client flag: the session did not declare a GUI.
    bool PlainClient() const { return Param("GUI") != "1"; }
    // A changed parameter goes to the plug-ins too, before the next command
    // (ESetPluginConnection then when one refuses; the value is stored all
    // the same).
    void SetParamValue(const std::string& name, const std::string& value) override;

protected:
    bool ExecuteCommand() override;
    // The server plug-ins get each command first: true when one of them
    // declared it (result as ExecuteCommand's).
    bool ExecutePluginCommand(bool& result);
    // Loads the plug-ins and attaches them to the connection's transaction.
    bool AfterConnect() override;
    void Cleanup() override;

private:
    // A command that only reads, in the connection's read transaction; run
    // again in a read-write one when the database refused a write.
    bool ExecuteReading(const TWorkerHandler& handler);
    const TWorkerCommandTable& commands_;
    class TPluginBridge;
    std::unique_ptr<TSrvPluginList> plugins_;
    std::unique_ptr<TPluginBridge> bridge_;
    std::atomic<bool> optionsChanged_{false};
};

// The common shape of a handler: holds the result lock, sets the success
// reply name, runs op (which writes the result stream and may set the reply
// text; false with an error text on failure). A failure replaces the reply
// by failName and the error text, drops any partial stream and is reported
// at once (DoResult).
using TWorkerOperation = std::function<bool(TThrDMWorker& worker, TWorkerResult& result, std::string& error)>;
bool RunWorkerCommand(TThrDMWorker& worker, std::string_view replyName, const TWorkerOperation& op,
                      std::string_view failName = kCommandFail);

}  // namespace kx
