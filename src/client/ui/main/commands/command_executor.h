#pragma once
// The main window's command executor: turns a command text (kind.module.name
// with its parameter, alias and extra texts) into an effect. It chooses the
// connection a command is meant for, may keep one command until its database
// is logged in, runs the system command table, and reports failures in the
// user's language. Services that other windows provide are reached through
// Services; a service not set makes its command fail with -2.
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/records/record_keys.h"
#include "common/text/param_list.h"

class QWidget;

namespace kx {

// The parameters of a start or hand-over command line, pieces between ";",
// as one comma text.
std::string SemicolonListToCommaText(const std::string& text);

class TfrmMain;
class TKartexOpenDatabase;
class TOMS_Request;
class TPlugInCache;
struct TConnectionRec;

// Result codes of a command.
enum TCommandResult : int {
    crDone = 0,
    crUnknownKind = -1,
    crFailed = -2,
    crDeferred = -3,
    crNoConnection = -4,
    crNotFound = -5,
    crDenied = -7,
    crConnectionNotFound = 1,
};

// The user's text of 1 (connection not found), -4 (no active connection) and
// -5 (reference not found); empty for other results.
std::string ResultText(int result);

// One call of the executor.
struct TCommandCall {
    QObject* Sender = nullptr;
    std::string Command, Params, ParamAliases, Extra;
    bool ShowError = true;
    // Given: the command runs on this connection, none is chosen.
    TConnectionRec* Connection = nullptr;
};

// What a handler works with: the call, its parts and parsed texts, the chosen
// connection and the outputs.
struct TCommandRun {
    TCommandCall Call;
    std::string Kind, Module, Name;
    StringList Params, Aliases;
    int Index = -1;  // in the system command table; the table length for no table command
    TConnectionRec* Connection = nullptr;
    int Result = crUnknownKind;
    std::string ErrMess;

    std::string Param(std::string_view name) const { return ParamValue(Params, name); }
    std::string Alias(std::string_view name) const { return ParamValue(Aliases, name); }
    bool Has(std::string_view name) const { return HasParam(Params, name); }
    // The value trimmed of blanks and control characters.
    std::string Trimmed(std::string_view name) const;
    int IntParam(std::string_view name, int def) const;
    // The quoted key of a named parameter ("key=" also in its plain form).
    TRPL_KEY Key(std::string_view name) const;
    void Fail(int result, std::string text = {}) {
        Result = result;
        ErrMess = std::move(text);
    }
    // Fails with the result's own text (ResultText).
    void FailWithText(int result) { Fail(result, ResultText(result)); }
};

// Services of other windows and later parts of the client.
struct TCommandServices {
    std::function<int(TConnectionRec* connection, const TRPL_KEY& key)> ShowObject;
    // The main window's action and click dispatcher: kind "click", "action",
    // "shortcut", "desktop" or "pluginevent" with module.name.
    std::function<int(QObject* sender, const std::string& kind, const std::string& target)> ActionOrClick;
    // Runs a method of a local script with the values of the parameters.
    std::function<void(const std::string& script, const std::string& method, const StringList& values)>
        ExecuteScriptMethod;
    // The data import with an import plug-in and the whole parameter text.
    std::function<void(const std::string& plugin, const std::string& params)> StartImport;
    // Opens a window of a table command that is not built here (class editor,
    // rights dialog, ...): the run holds the call; the result is the command's.
    std::function<int(TCommandRun& run)> OpenService;
    // A non-modal alert (the executor shows a message box without waiting).
    std::function<void(const std::string& text, const std::string& caption, bool error)> Alert;
};

class TCommandExecutor {
public:
    explicit TCommandExecutor(TfrmMain& main);
    ~TCommandExecutor();

    // Sets the main window's start and pending-command hooks to this executor.
    void Install();

    int Execute(const TCommandCall& call, std::string& errMess);
    // The one slot of a command deferred until its database is logged in: a
    // second deferral replaces the first.
    void SetPending(const TCommandCall& call);
    // The deferred command, taken out of the slot, once its database is
    // logged in; none while none waits, its database is not logged in yet or
    // a command runs.
    std::optional<TCommandCall> TakeReadyPending();
    // The /C command line of the program start.
    bool RunStartCommand(const std::vector<std::string>& args);

    // Hands a command request to an open window of the connection or to a
    // newly opened window of a class that accepts it: 2 an open window took
    // it, 1 a window opened for it, -2 none.
    int DispatchCommandRequest(TConnectionRec* connection, std::unique_ptr<TOMS_Request>& request);
    // The request run as a command: 0 when a window took it, else -2.
    int ExecuteRequest(TConnectionRec* connection, std::unique_ptr<TOMS_Request>& request);

    // The replies of sql and dbsetup; installed on every session that opens.
    void InstallReplyHandlers(TKartexOpenDatabase& session);
    void SqlDone(TKartexOpenDatabase& session, const std::string& text);
    void SqlFailed(TKartexOpenDatabase& session, const std::string& text);

    bool Busy() const { return busy_; }
    bool CommandPending() const { return pending_.has_value(); }
    bool RedirectAsked = false;
    TCommandServices Services;
    TPlugInCache* PlugIns = nullptr;

private:
    friend struct TSystemHandlers;
    void RunKinds(TCommandRun& run);
    void RunPlugInKind(TCommandRun& run);
    bool ChooseConnection(TCommandRun& run);
    // server (host[:port], default port 4050) and dbalias of the parameters; false when either is missing.
    bool NamedDatabase(const TCommandRun& run, std::string& host, std::string& port, std::string& alias) const;
    TConnectionRec* FindNamedDatabase(const TCommandRun& run) const;
    bool AskRedirect(TCommandRun& run, TConnectionRec* found, TConnectionRec* current);
    // Fills the selection macros of the parameter items, the alias items and
    // the extra text from the records focused on the run's connection.
    void ExpandMacros(TCommandRun& run);
    void RunUnknownSystem(TCommandRun& run);
    void RunTableCommand(TCommandRun& run);
    void Finish(TCommandRun& run);
    // The command, its parameters and aliases on the connections console
    // when the command activity is watched there.
    void LogActivity(const TCommandRun& run) const;
    int Request(TCommandRun& run, const std::string& name);
    void RunSqlCommand(TCommandRun& run, bool dbsetup);
    void RunShellExec(TCommandRun& run);
    void ShowReply(const std::string& text, bool error);
    void RefreshAfterSql(TConnectionRec* connection);

    TfrmMain& main_;
    bool busy_ = false;
    std::optional<TCommandCall> pending_;
    QPointer<QObject> pendingSender_;
    // The parameters of the last sql or dbsetup command (read at its reply).
    StringList sqlParams_;
};

// The executor of the main window, null while none is installed.
TCommandExecutor* CommandExecutor();

}  // namespace kx
