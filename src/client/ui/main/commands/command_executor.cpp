// The executor's main flow: parsing, kinds, result texts, the one deferred
// command and the start command.
#include "client/ui/main/commands/command_executor.h"

#include <QApplication>

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/system_commands.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/commands/main_form_links.h"
#include "client/ui/framework/qvc_form.h"
#include "common/files/process_utils.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/float_format.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {
// The executor made last. The destructor clears it only when it still points to the one being
// deleted, so the end of an older executor leaves a newer one reachable.
TCommandExecutor* g_executor = nullptr;

bool IsCommandSwitch(const std::string& arg) {
    return arg.size() == 2 && (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'c' || arg[1] == 'C');
}
}  // namespace

std::string SemicolonListToCommaText(const std::string& text) {
    StringList pieces;
    size_t start = 0;
    // With "a;;b" (size 4) the pieces at 0 and 3 are kept, the empty one at 2 is dropped, and
    // start becomes 5, which ends the loop. When no semicolon follows, find gives npos, which min
    // turns into the end of the text.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(';', start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return JoinCommaQuoted(pieces);
}

TCommandExecutor* CommandExecutor() { return g_executor; }

std::string ResultText(int result) {
    switch (result) {
    case crConnectionNotFound: return LangConst("MT_CONNECTIONNOTFOUND", "Spojení nebylo nalezeno.");
    case crNoConnection: return LangConst("MT_NOACTIVECONNECTION", "Není aktivní žádné spojení.");
    case crNotFound: return LangConst("MT_REFERENCE_NOTFOUND", "Odkaz nebyl nalezen.");
    default: return {};
    }
}

TRPL_KEY TCommandRun::Key(std::string_view name) const {
    return name == "key" ? KeyFromParams(Call.Params) : KeyFromNamedParam(name, Call.Params);
}

std::string TCommandRun::Trimmed(std::string_view name) const {
    return std::string(TrimControlsView(Param(name)));
}

int TCommandRun::IntParam(std::string_view name, int def) const {
    int value = def;
    return TryStrToInt(Trimmed(name), value) ? value : def;
}

TCommandExecutor::TCommandExecutor(TfrmMain& main) : main_(main) { g_executor = this; }

TCommandExecutor::~TCommandExecutor() {
    if (g_executor == this) g_executor = nullptr;
}

void TCommandExecutor::Install() {
    // The hooks hold this executor by pointer, so it must live as long as the main window may call
    // them.
    main_.Hooks.RunPendingCommand = [this] { return main_.RunPendingCommand(); };
    Services.ShowObject = [this](TConnectionRec* connection, const TRPL_KEY& key) {
        return main_.ShowObject(connection, key, false);
    };
    Services.OpenService = [this](TCommandRun& run) { return main_.OpenModuleService(run); };
    main_.Hooks.RunStartCommand = [this](const std::vector<std::string>& args) { return RunStartCommand(args); };
}

int TCommandExecutor::Execute(const TCommandCall& call, std::string& errMess) {
    // Puts the earlier value back, not false: a command run from within another leaves busy_ set
    // until the outer one ends. It also works when an exception leaves Execute. TakeReadyPending
    // hands out nothing during that time.
    struct TBusy {
        bool& b;
        bool old;
        ~TBusy() { b = old; }
    } busy{busy_, busy_};
    busy_ = true;
    TCommandRun run;
    run.Call = call;
    if (!run.Call.Sender) run.Call.Sender = &main_;
    // Parsing is inside too, so a list whose parsing throws EKxError ends as crFailed. After a
    // throw the handler shows the box itself; other exception types go on to the caller.
    try {
        run.Params = SplitCommaQuoted(call.Params);
        run.Aliases = SplitCommaQuoted(call.ParamAliases);
        SplitCommandName(call.Command, run.Kind, run.Module, run.Name);
        RunKinds(run);
        Finish(run);
    } catch (const EKxError& e) {
        run.Result = crFailed;
        run.ErrMess = LangConst("MT_COMMONERROR", "Chyba") + "\r\n\r\n" + e.what();
        if (run.Call.ShowError) main_.ExceptionBox(LangConst("MT_COMMONERROR", "Chyba"), e.what());
    }
    errMess = run.ErrMess;
    return run.Result;
}

void TCommandExecutor::RunKinds(TCommandRun& run) {
    const bool tableKind = run.Kind == "system" || IsActionKind(run.Kind);
    if (!tableKind) {
        RunPlugInKind(run);
        return;
    }
    // From here kSystemCommandCount stands for an action, a negative index for an unknown system
    // name and any other index for a known system command.
    run.Index = run.Kind == "system" ? FindSystemCommand(run.Name) : kSystemCommandCount;
    run.Result = crDone;
    if (run.Index < 0) {
        RunUnknownSystem(run);
        return;
    }
    const bool choose = run.Index == kSystemCommandCount || RunsOnConnection(SystemCommand(run.Index));
    // loginDatabase finds its database itself.
    static const int loginDatabase = FindSystemCommand("loginDatabase");
    if (choose && run.Index != loginDatabase && !ChooseConnection(run)) return;
    if (run.Result != crDone) return;
    if (run.Index == kSystemCommandCount) {
        LogActivity(run);
        if (!Services.ActionOrClick) return run.Fail(crFailed);
        // A window that sent the command is the dispatcher's sender, else the main window.
        QObject* sender = qobject_cast<TQVC_Form*>(run.Call.Sender) ? run.Call.Sender : &main_;
        run.Result = Services.ActionOrClick(sender, run.Kind, run.Module + "." + run.Name);
        return;
    }
    LogActivity(run);
    RunTableCommand(run);
}

// script and plugin; any other kind stays -1.
void TCommandExecutor::RunPlugInKind(TCommandRun& run) {
    if (run.Kind != "script" && run.Kind != "plugin") return;
    LogActivity(run);
    if (run.Kind == "script") {
        StringList values;
        for (const std::string& item : run.Params) {
            const size_t eq = item.find('=');
            // Only the value goes to the script, cut at the first "=": "a=b=c" passes "b=c", and
            // an item without "=" passes whole.
            values.push_back(eq == std::string::npos ? item : item.substr(eq + 1));
        }
        if (!Services.ExecuteScriptMethod) return run.Fail(crFailed);
        Services.ExecuteScriptMethod(run.Module, run.Name, values);
        run.Result = crDone;
        return;
    }
    if (!PlugIns) return run.Fail(crFailed);
    run.Result = PlugIns->ExecutePlugInMethod(run.Module, run.Name, &run.Params, 0, run.ErrMess);
}

void TCommandExecutor::RunUnknownSystem(TCommandRun& run) {
    LogActivity(run);
    run.Result = crDone;
    // A command that names a database may still be asked about or deferred here, although its name
    // is unknown. Once past this, unknown names other than import end as crDone, without an error.
    if (run.Has("server") && run.Has("dbalias") && !ChooseConnection(run)) return;
    if (run.Result != crDone || run.Name != "import") return;
    if (Services.StartImport) Services.StartImport(run.Param("plugin"), run.Call.Params);
    if (run.Param("close") == "1") main_.close();
}

void TCommandExecutor::Finish(TCommandRun& run) {
    if (run.Result == crDone) return;
    if (run.Result == crUnknownKind && run.ErrMess.empty())
        run.ErrMess = LangConst("STR_UNKNOWNCOMMAND", "Neznámý příkaz") + ": \"" + run.Call.Command + "\"";
    // A failure without its own text still says which command failed, never an empty box.
    if ((run.Result > 0 || run.Result == crFailed) && run.ErrMess.empty())
        run.ErrMess = LangConst("MT_COMMONERROR", "Chyba") + "\r\n\r\n" + run.Call.Command + "\r\nError: #" +
                      std::to_string(run.Result);
    // A deferred or denied command shows no box, but its text still reaches the caller of Execute.
    if (run.Call.ShowError && run.Result != crDeferred && run.Result != crDenied)
        main_.MessageBox(run.ErrMess, LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, {});
}

void TCommandExecutor::SetPending(const TCommandCall& call) {
    pending_ = call;
    // Kept apart from the raw pointer in pending_, because the sender may be deleted while the
    // command waits.
    pendingSender_ = call.Sender;
}

std::optional<TCommandCall> TCommandExecutor::TakeReadyPending() {
    if (!pending_ || busy_) return std::nullopt;
    // Another database's login must not run it early.
    TCommandRun named;
    named.Params = SplitCommaQuoted(pending_->Params);
    // Only the parameters are needed for this search. A command without server and dbalias finds
    // no database and keeps waiting.
    const TConnectionRec* rec = FindNamedDatabase(named);
    if (!rec || rec->LoginState != lsLoggedIn) return std::nullopt;
    TCommandCall call = *pending_;
    call.Sender = pendingSender_.data();  // null when the sender has gone: the main window
    // Emptied before the caller runs the command, so it is handed out once and a new deferral
    // during that run is kept.
    pending_.reset();
    return call;
}

// The arguments must come without the program's own path, which as an existing file would end the
// search at once.
bool TCommandExecutor::RunStartCommand(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    std::error_code ec;
    // A file named first is a connection list for the connections window, not a command.
    if (std::filesystem::is_regular_file(args[0], ec)) return false;
    std::optional<TCommandCall> found;
    // The last switch wins: "/c A /c B" runs B. The bound makes sure a command follows the switch,
    // while the parameters and aliases after it may be missing.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (!IsCommandSwitch(args[i])) continue;
        TCommandCall call;
        call.Command = args[i + 1];
        if (i + 2 < args.size()) call.Params = SemicolonListToCommaText(args[i + 2]);
        if (i + 3 < args.size()) call.ParamAliases = SemicolonListToCommaText(args[i + 3]);
        call.ShowError = false;
        found = call;
    }
    if (!found) return false;
    std::string errMess;
    Execute(*found, errMess);
    // Tells that a command was given, not that it worked: the error text is dropped and ShowError
    // was off.
    return true;
}

}  // namespace kx
