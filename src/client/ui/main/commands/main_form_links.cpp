// In-program links of the client's browsers: the navigation handler that
// keeps them from loading, the timer step that runs the last one, and the
// dispatch of a link's command.

#include <array>

#include "client/core/connections/connection_defs.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/system_commands.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/app_link_navigation.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/app_link.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/commands/main_form_links.h"
#include "client/ui/framework/qvc_frame.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

// TimerWaitTimer compares the tag with the plain number 3, so the two must change together. The
// values -1, 0, 2 and 7 are taken by other steps of the same timer.
constexpr int kNavigateLinkTag = 3;

bool LoggedIn(const TConnectionRec* connection) { return connection && connection->LoginState == lsLoggedIn; }

// Commands that run code on the user's machine (a program, a script, a
// plug-in): a link asks the user first.
bool RunsLocalCode(const std::string& command, const std::string& params) {
    // This command carries its event in the parameters; for the two wrappers tested next, the
    // command that really runs is the first word of the parameters.
    if (SameTextAscii(command, "pluginevent")) return true;
    if (!SameTextAscii(command, "OMSCommand_Execute") && !SameTextAscii(command, "ClientRequest")) return false;
    // With no blank, find gives npos and the whole text is taken. "system.shellExec a.txt" yields
    // "system.shellExec", whose name then decides.
    const std::string inner = params.substr(0, params.find(' '));
    std::string kind, module, name;
    SplitCommandName(inner, kind, module, name);
    return kind == "script" || kind == "plugin" || kind == "pluginevent" ||
           (kind == "system" && SameTextAscii(name, "shellExec"));
}

// Show commands of links and the system command and key parameter each runs.
struct TLinkShowCommand {
    // An empty KeyName means that the system command is run without parameters.
    std::string_view Link, System, KeyName;
};
// Link names are found without regard to ASCII case, while the system name is passed on as spelt
// here: "showicon" runs "showIcons".
constexpr std::array<TLinkShowCommand, 9> kShowCommands{{
    {"showObject", "showObject", "key"},
    {"showIcon", "showIcons", ""},
    {"editProperty", "editProperty", "pkey"},
    {"editRelation", "editRelation", "rkey"},
    {"editClass", "editClass", "ckey"},
    {"showRecycleBin", "showRecycleBin", ""},
    {"showSecurityManager", "showSecurityManager", ""},
    {"securityTheme", "securityTheme", "tkey"},
    {"securityObject", "securityObject", "key"},
}};

// The result points into the constant table, so it stays valid; nullptr means that the command is
// not a show command.
const TLinkShowCommand* FindShowCommand(const std::string& command) {
    for (const TLinkShowCommand& show : kShowCommands)
        if (SameTextAscii(command, show.Link)) return &show;
    return nullptr;
}

// The line name=value renamed in place ("location" becomes "tmplLocation").
void RenameParam(StringList& lines, std::string_view from, const std::string& to) {
    // "user= Eva" becomes "tmplUsername=Eva". The new line is put together before the old one is
    // overwritten, because the value is read from that old line. A name that is absent leaves the
    // list as it was.
    const int index = IndexOfParam(lines, from);
    if (index >= 0) lines[index] = to + "=" + std::string(TrimControlsView(ParamValue(lines, from)));
}

}  // namespace

// ------------------------------------------------------------------ the handler

void TfrmMain::InstallLinkHandling() {
    // The handler keeps a pointer to this window, so RemoveLinkHandling has to clear it before the
    // window goes.
    SetBrowserNavigateHandler([this](TNavigationRecord& record, bool& cancel) { CrossRoadNavigate(record, cancel); });
    // Writes into the executor's services, so the executor must already exist; the constructor
    // creates it just before.
    Executor().Services.ActionOrClick = [this](QObject* sender, const std::string& kind, const std::string& target) {
        CommonActionOrClickExecute(sender, kind, target);
        return static_cast<int>(crDone);
    };
}

void TfrmMain::RemoveLinkHandling() { SetBrowserNavigateHandler({}); }

// Called while the browser is about to navigate, so it just stores the link and lets TimerWait run
// it later. Addresses that are no app links leave cancel untouched.
void TfrmMain::CrossRoadNavigate(TNavigationRecord& record, bool& cancel) {
    if (!IsAppLink(record.URL)) return;
    // Set before the page is checked, so that a refused link is not loaded by the browser either.
    cancel = true;
    // Pages from the network must not drive the program.
    if (!IsClientOwnPage(record.PageURL)) {
        LogLinkActivity("Refused", record.URL, "page " + record.PageURL);
        return;
    }
    // There is one place for a waiting link: a second click before the timer fires replaces the
    // first.
    Navigation = record;
    if (!Navigation.Owner && Navigation.Browser) Navigation.Owner = NavigationOwner(Navigation.Browser);
    // Remembers that there was an owner. When the link runs, an empty Owner with this flag means a
    // closed window; without it the link had no owner from the start.
    Navigation.HasOwner = !Navigation.Owner.isNull();
    // A start step waiting on the timer keeps it: the link runs after it.
    if (TimerWait.isActive() && TimerWaitTag != kNavigateLinkTag) return;
    TimerWaitTag = kNavigateLinkTag;
    TimerWait.start();
}

// TimerWaitTimer calls this last. If the step just run has restarted the timer for a successor,
// the link stays stored and is offered again after that one.
void TfrmMain::RunLinkAfterStep() {
    if (TimerWait.isActive() || Navigation.URL.empty()) return;
    TimerWaitTag = kNavigateLinkTag;
    TimerWait.start();
}

void TfrmMain::RunStoredAppLink() {
    // The link is copied and its place cleared before it runs; clearing afterwards would wipe a
    // link that was stored in the meantime.
    TNavigationRecord record = Navigation;
    Navigation = {};
    bool cancel = false;
    try {
        // The cancel flag is not looked at here, as CrossRoadNavigate has already stopped the
        // browser. The catch keeps exceptions out of Qt's event loop, which does not carry them.
        NavigateAppLink(record, cancel);
    } catch (const std::exception& e) {
        ExceptionBox("Main.BeforeNavigate", e.what());
    }
}

// Runs the link at once instead of through the timer, so exceptions reach the caller.
void TfrmMain::NavigateAppLink(const std::string& link, QObject* browser) {
    TNavigationRecord record;
    record.URL = link;
    record.Browser = browser;
    record.Owner = NavigationOwner(browser);
    record.HasOwner = !record.Owner.isNull();
    bool cancel = false;
    NavigateAppLink(record, cancel);
}

// ------------------------------------------------------------------ the link

TLinkTarget TfrmMain::LinkTarget(const TNavigationRecord& record) const {
    TLinkTarget target;
    // qobject_cast gives null for a null owner, so a link without one passes both branches and
    // takes its connection from the connections window.
    if (auto* form = qobject_cast<TQVC_Form*>(record.Owner.data())) {
        target.RequesterId = form->RequesterId;
        target.Connection = form->GetConnection();
    } else if (auto* frame = qobject_cast<TQVC_Frame*>(record.Owner.data())) {
        target.RequesterId = frame->RequesterId;
        target.Connection = frame->GetConnection();
    }
    // A window's connection that is not logged in gives way to the connections window's current
    // one if that is logged in, else to its active one.
    if (!LoggedIn(target.Connection)) {
        TfrmConnections* frame = Connections();
        target.Connection = !frame                               ? nullptr
                            : LoggedIn(frame->CurrentConnection) ? frame->CurrentConnection
                                                                 : frame->GetActiveConnection();
    }
    // SessionOf accepts a null connection and returns null for it.
    target.Session = SessionOf(target.Connection);
    if (target.RequesterId.empty() && target.Session) target.RequesterId = target.Session->RequesterId;
    return target;
}

void TfrmMain::NavigateAppLink(TNavigationRecord& record, bool& cancel) {
    if (Stopping()) return;
    // A link of a window that has closed meanwhile is dropped.
    if (record.HasOwner && !record.Owner) {
        cancel = true;
        return;
    }
    const TAppLink link = ParseAppLink(record.URL);
    if (link.Command.empty()) return;
    // Asked before LinkTarget is called, so the connection is chosen as it stands after the user's
    // answer.
    if (RunsLocalCode(link.Command, link.Params) && !AskRunLink(link)) return;
    // The run refers to the record instead of copying it, so it must not outlive this call.
    TLinkRun run{record, link, LinkTarget(record)};
    if (IsActionKind(link.Command)) {
        CommonActionOrClickExecute(record.Owner ? record.Owner.data() : this, link.Command, link.Params);
        return;
    }
    if (SameTextAscii(link.Command, "OMSCommand_Execute") || SameTextAscii(link.Command, "ClientRequest")) {
        RunLinkCommandLine(run);
        return;
    }
    TfrmConnections* frame = Connections();
    if (frame && frame->acOMSActivity && frame->acOMSActivity->isChecked())
        frame->LogAppLinkActivity({}, link.Command, link.Params);
    RunServerLink(run);
}

bool TfrmMain::AskRunLink(const TAppLink& link) {
    const std::string question =
        LangFormat("MT_ASKRUNAPPLINK", {link.Command + " " + link.Params},
                   "Odkaz na stránce chce spustit program, skript nebo doplněk:\r\n%s\r\n\r\nSpustit?");
    return MessageBox(question, LangConst("MT_QUESTION", "Dotaz"), MB_YESNO | MB_ICONQUESTION, {}) == IDYES;
}

// A parse error is added to the error list, but the lines are still returned and the command goes
// on with them.
StringList TfrmMain::LinkParams(const std::string& command, const std::string& params) {
    std::string error;
    StringList lines = ParseAppLinkParams(params, error);
    if (!error.empty()) AddServerError("Navigate APP command " + command + " " + params + "\r\n" + error);
    return lines;
}

// The name comes without its kind: "showObject" runs as "system.showObject". The call is bound to
// the connection that LinkTarget chose.
int TfrmMain::RunLinkSystemCommand(const TLinkRun& run, const std::string& name, const std::string& params) {
    TCommandCall call;
    call.Sender = run.Record.Browser ? run.Record.Browser.data() : this;
    call.Command = "system." + name;
    call.Params = params;
    call.Connection = run.Target.Connection;
    std::string error;
    return Executor().Execute(call, error);
}

void TfrmMain::RunLinkCommandLine(const TLinkRun& run) {
    // "system.showObject key=1,2" splits into the command and "key=1,2". Without a blank the
    // parameters must be set empty by hand: npos + 1 wraps to 0, and the command would become its
    // own parameters.
    const size_t blank = run.Link.Params.find(' ');
    const std::string command = run.Link.Params.substr(0, blank);
    const std::string params = blank == std::string::npos ? std::string() : run.Link.Params.substr(blank + 1);
    std::string error;
    ExecuteCommand(run.Record.Browser ? run.Record.Browser.data() : this, command,
                   JoinCommaQuoted(LinkParams(command, params)), {}, {}, error, true);
}

void TfrmMain::RunServerLink(TLinkRun& run) {
    const std::string& command = run.Link.Command;
    if (SameTextAscii(command, "loadDesktop")) {
        AddServerError("Navigate APP command " + command + ": Deprecated function.");
        return;
    }
    // The branches below run against a database, so without a connection the offline page is shown
    // instead.
    if (!run.Target.Connection) {
        ShowOfflinePage(run.Record);
        return;
    }
    if (const TLinkShowCommand* show = FindShowCommand(command)) {
        // Turning the text into a key and back passes on the program's own key form rather than
        // the link's raw text.
        const std::string key = KeyToStr(StrToKey(TrimControlsView(run.Link.Params)));
        RunLinkSystemCommand(run, std::string(show->System),
                             show->KeyName.empty() ? std::string() : QuoteParamItem(std::string(show->KeyName) + "=" + key));
    } else if (SameTextAscii(command, "requestObjectForm")) {
        // The first two items make the key: "5,17,x" gives "5,17". With fewer than two the key
        // text is empty.
        const StringList parts = SplitCommaQuoted(run.Link.Params);
        const std::string key = parts.size() >= 2 ? parts[0] + "," + parts[1] : std::string();
        RunLinkSystemCommand(run, "requestObjectForm", QuoteParamItem("key=" + KeyToStr(StrToKey(key))));
    } else if (SameTextAscii(command, "showUserForm")) {
        StringList lines = LinkParams(command, run.Link.Params);
        RenameParam(lines, "location", "tmplLocation");
        RenameParam(lines, "user", "tmplUsername");
        RunLinkSystemCommand(run, "showUserForm", JoinCommaQuoted(lines));
    } else if (SameTextAscii(command, "showReport") || SameTextAscii(command, "showTimeSheet")) {
        // Both commands keep the link's own name, as in "system.showReport", and have their errors
        // shown by ExecuteCommand.
        StringList lines = LinkParams(command, run.Link.Params);
        RenameParam(lines, "location", "tmplLocation");
        RenameParam(lines, "user", "tmplUsername");
        std::string error;
        ExecuteCommand(run.Record.Browser ? run.Record.Browser.data() : this, "system." + command,
                       JoinCommaQuoted(lines), {}, {}, error, true);
    } else if (IsInlineReportCommand(command)) {
        RunInlineReport(run);
    }
}

}  // namespace kx
