// The handlers of the system command table, by index.
#include <QAction>
#include <QCursor>

#include <array>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/net/system_commands.h"
#include "client/core/session/open_databases.h"
#include "client/core/connections/connection_defs.h"
#include "client/ui/command_form_classes.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/framework/qvc_form.h"
#include "common/text/str_utils.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/search/search_window.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"

namespace kx {

// Window security entries of the table commands.
enum TSecEntry : int {
    seObjects = 1, seThemes = 9, seClasses = 10, seRelations = 11, seProperties = 12, seIcons = 13, seConsole = 21
};

struct TSystemHandlers {
    using THandler = void (*)(TCommandExecutor&, TCommandRun&);

    static TKartexOpenDatabase* Session(const TCommandRun& run) {
        TKartexOpenDatabaseList* list = OpenDatabases();
        return list && run.Connection ? list->FindByConnection(run.Connection, true) : nullptr;
    }

    static bool Denied(TCommandExecutor& ex, TCommandRun& run, int entry) {
        if (!ex.main_.CheckSecHide(run.Connection, entry, true)) return false;
        run.Result = crDenied;
        return true;
    }

    // An open window of the class on the connection comes to the top (unless
    // opennew is "1" where the command offers it); else a new one is made
    // from the window registry. The security entry is checked first, or
    // only before a new window when onlyNew.
    struct TListWindow {
        const char* ClassName;
        int Entry = 0;
        bool OnlyNew = false;
        bool OfferNew = true;
    };
    // Gives the window brought up, or null.
    static TQVC_Form* OpenList(TCommandExecutor& ex, TCommandRun& run, const TListWindow& list) {
        if (list.Entry > 0 && !list.OnlyNew && Denied(ex, run, list.Entry)) return nullptr;
        if (!list.OfferNew || run.Param("opennew") != "1")
            if (TQVC_Form* open = ex.main_.FindChildWindow(list.ClassName, run.Connection)) {
                ex.main_.BringFormToTop(open);
                return open;
            }
        if (list.Entry > 0 && list.OnlyNew && Denied(ex, run, list.Entry)) return nullptr;
        const TFormClass* formClass = ex.main_.FormClasses.Find(list.ClassName);
        QWidget* window = formClass && formClass->Create ? formClass->Create(&ex.main_, {}) : nullptr;
        auto* form = qobject_cast<TQVC_Form*>(window);
        if (!form) {
            delete window;
            run.Fail(crFailed);
            return nullptr;
        }
        ex.main_.BringFormToTop(form);
        form->SetConnection(run.Connection);
        return form;
    }

    // The search window of the connection, set from the command: the match,
    // the advanced options with exactly the boxes named, and the text searched.
    static void SearchWindow(TCommandExecutor& ex, TCommandRun& run) {
        auto* search = qobject_cast<TfrmSearch4*>(OpenList(ex, run, {"TfrmSearch4"}));
        if (!search) return;
        search->SetConnection(run.Connection);
        const std::string scope = run.Param("searchscope");
        if (scope == "exact") search->SetMatch(0);
        else if (scope == "any") search->SetMatch(1);
        else if (scope == "all") search->SetMatch(2);
        if (run.Has("options") && !run.Param("options").empty()) {
            search->SetAdvancedVisible(true);
            search->acAdvancedExecute();
            search->CheckOptions(run.Param("options"));
        }
        const std::string text = TrimWhiteSpace(run.Param("searchtext"));
        if (text.empty()) return;
        search->cbText->setEditText(QString::fromStdString(text));
        search->acSearch->trigger();
    }

    // A window of another part of the client.
    static void Service(TCommandExecutor& ex, TCommandRun& run) {
        run.Result = ex.Services.OpenService ? ex.Services.OpenService(run) : crFailed;
    }
    // Commands that need a key first: empty gives -5.
    static void KeyedService(TCommandExecutor& ex, TCommandRun& run, std::string_view keyName) {
        if (IsEmptyKey(run.Key(keyName)))
            return run.FailWithText(crNotFound);
        Service(ex, run);
    }
    static void Action(TCommandRun& run, QAction* action) {
        if (!action) return run.Fail(crFailed);
        action->trigger();
    }
    // An action of the main window by its name; one not built yet fails.
    static void MainAction(TCommandExecutor& ex, TCommandRun& run, const char* name) {
        Action(run, ex.main_.findChild<QAction*>(name));
    }
    // The help of the active window; that window comes back to the front after it.
    static void ContextHelp(TCommandExecutor& ex, TCommandRun& run) {
        TQVC_Form* active = ex.main_.ActiveChildForm();
        MainAction(ex, run, "acHelpContext");
        if (active && run.Result == crDone) ex.main_.BringFormToTop(active);
    }

    // Logged in or logging in: focused only; else opened with the login asked when loginprompt is "1".
    static void LoginDatabase(TCommandExecutor& ex, TCommandRun& run) {
        TfrmConnections* frame = ex.main_.Connections();
        std::string host, port, alias;
        // A database the tree does not know yet is added and registered first.
        TConnectionRec* rec = ex.NamedDatabase(run, host, port, alias) && frame
                                  ? frame->EnsureDatabase(host, port, alias)
                                  : nullptr;
        if (!rec || !frame->FocusDatabase(rec)) return run.FailWithText(crConnectionNotFound);
        if (rec->LoginState == lsLoggedIn || rec->LoginState == lsLoggingIn) return;
        const int opened = frame->OpenDatabase(host, port, alias, run.Param("loginprompt") == "1");
        if (opened == 2) return run.FailWithText(crConnectionNotFound);
        run.Result = opened <= 1 ? crDone : opened;
    }

    static void ShowObject(TCommandExecutor& ex, TCommandRun& run) {
        TRPL_KEY key = run.Key("key");
        if (run.Call.Params.find("key=") == std::string::npos) {
            int64_t db = 0, id = 0;
            key = ParseKeyValue(TrimControlsView(run.Call.Params), db, id) ? TRPL_KEY{db, id} : TRPL_KEY{};
        }
        run.Result = ex.Services.ShowObject ? ex.Services.ShowObject(run.Connection, key) : crFailed;
    }

    static void SecurityOnly(TCommandExecutor& ex, TCommandRun& run) { Denied(ex, run, seThemes); }

    // The user form of tmplLocation on the object of key; the extra text's
    // lines are the form's parameters. A parameter the form cannot open with
    // is named in the error.
    static void ShowUserForm(TCommandExecutor& ex, TCommandRun& run) {
        TKartexOpenDatabase* session = Session(run);
        if (!session) return run.FailWithText(crNoConnection);
        const std::string location = run.Trimmed("tmplLocation");
        if (location.empty())
            return run.Fail(crNotFound, LangConst("MT_USERFORM_NOLOCATION",
                                                  "Formulář nelze otevřít: příkaz nemá parametr tmplLocation "
                                                  "(umístění šablony formuláře)."));
        const TRPL_KEY key = run.Key("key");
        if (run.Has("key") && !run.Trimmed("key").empty() && IsEmptyKey(key))
            return run.Fail(crNotFound, LangFormat("MT_USERFORM_BADKEY", {run.Param("key")},
                                                   "Formulář nelze otevřít: parametr key \"%s\" není klíč záznamu "
                                                   "(dvě čísla oddělená čárkou)."));
        StringList lines;
        for (const std::string& line : TextLines(run.Call.Extra))
            if (!TrimWhiteSpace(line).empty()) lines.push_back(line);
        TQVC_Form* form = ex.main_.OpenUserForm(session, key, JoinCommaQuoted(lines), run.Alias("key"),
                                                      run.IntParam("opennew", 0), run.Param("editable") == "1",
                                                      run.Trimmed("tmplUserName"), location, run.Trimmed("tmplLangid"));
        if (!form) return run.Fail(crFailed);
        if (auto* userForm = qobject_cast<TfrmUFDForm*>(form)) userForm->SayWhenNotFound = true;
    }

    static void LinkRelationTo(TCommandExecutor& ex, TCommandRun& run) {
        // The selected objects come from the active search, bookmarks or tree
        // window; without such a window there is nothing to link.
        TQVC_Form* active = ex.main_.ActiveChildForm();
        if (!active || !active->GetConnection()) return run.Fail(crNotFound);
        run.Connection = active->GetConnection();
        if (!Session(run)) return run.Fail(crNoConnection);
        Service(ex, run);
    }

    static void DuplicateObject(TCommandExecutor& ex, TCommandRun& run) {
        const TRPL_KEY source = run.Key("key");
        const TRPL_KEY parent = run.Key("ukey");
        if (IsEmptyKey(source) || IsEmptyKey(parent))
            return run.FailWithText(crNotFound);
        if (SameKey(source, parent))
            return run.Fail(crNotFound, LangConst("MT_SELFDUPLICATE", "Objekt nelze duplikovat sám pod sebe."));
        TKartexOpenDatabase* session = Session(run);
        if (!session) return run.Fail(crNoConnection);
        if (session->RequestDuplicateObject(source, parent) != 0) run.Fail(crFailed);
    }

    // A choice the user cancelled: -5 without an error box.
    static void Cancelled(TCommandRun& run) {
        run.Call.ShowError = false;
        run.FailWithText(crNotFound);
    }

    static void NewObject(TCommandExecutor& ex, TCommandRun& run) {
        TRPL_KEY classKey = run.Key("ckey");
        if (IsEmptyKey(classKey) || run.Has("selclass")) {
            classKey = SelectClassKey(run.Connection, QCursor::pos(), nullptr, {});
            if (IsEmptyKey(classKey)) return Cancelled(run);
        }
        // The object picker for the parent is not built yet: a parent must be given.
        const TRPL_KEY parent = run.Key("ukey");
        if (IsEmptyKey(parent)) return run.FailWithText(crNotFound);
        TKartexOpenDatabase* session = Session(run);
        if (!session) return run.Fail(crNoConnection);
        const std::string name = run.Has("newname") ? run.Param("newname") : LangConst("STR_NEWOBJECT", "Nový objekt");
        if (session->RequestNewObject(classKey, parent, run.Param("asFirst") == "1" ? 0 : -1, name, {},
                                      run.Param("location")) != 0)
            run.Fail(crFailed);
    }

    static const std::array<THandler, kSystemCommandCount>& Table() {
        static const std::array<THandler, kSystemCommandCount> table{
            LoginDatabase,                                                                                   // 0
            [](TCommandExecutor& ex, TCommandRun& run) {                                                      // 1
                TfrmConnections* frame = ex.main_.Connections();
                Action(run, frame ? frame->acCloseAllConnections : nullptr);
            },
            ShowObject,                                                                                      // 2
            [](TCommandExecutor& ex, TCommandRun& run) { KeyedService(ex, run, "key"); },                    // 3
            ShowUserForm,                                                                                    // 4
            [](TCommandExecutor& ex, TCommandRun& run) { OpenList(ex, run, {"TfrmObjects4", seObjects, true}); },    // 5
            [](TCommandExecutor& ex, TCommandRun& run) { run.Result = ex.Request(run, "showFilter"); },      // 6
            SecurityOnly,                                                                                    // 7
            SecurityOnly,                                                                                    // 8
            [](TCommandExecutor& ex, TCommandRun& run) {                                                      // 9
                if (!Denied(ex, run, seClasses)) KeyedService(ex, run, "ckey");
            },
            [](TCommandExecutor& ex, TCommandRun& run) { OpenList(ex, run, {"TfrmClasses", seClasses}); },     // 10
            [](TCommandExecutor& ex, TCommandRun& run) {                                                      // 11
                if (!Denied(ex, run, seProperties)) KeyedService(ex, run, "pkey");
            },
            [](TCommandExecutor& ex, TCommandRun& run) { KeyedService(ex, run, "akey"); },                   // 12
            [](TCommandExecutor& ex, TCommandRun& run) { OpenList(ex, run, {"TfrmProperties", seProperties}); },  // 13
            [](TCommandExecutor& ex, TCommandRun& run) {                                                      // 14
                if (!Denied(ex, run, seRelations)) KeyedService(ex, run, "rkey");
            },
            [](TCommandExecutor& ex, TCommandRun& run) { OpenList(ex, run, {"TfrmRelations", seRelations}); },  // 15
            LinkRelationTo,                                                                                  // 16
            [](TCommandExecutor& ex, TCommandRun& run) { OpenList(ex, run, {"TfrmIcons4", seIcons}); },        // 17
            [](TCommandExecutor& ex, TCommandRun& run) { OpenList(ex, run, {"TfrmBookmarks", 0, false, false}); },  // 18
            [](TCommandExecutor& ex, TCommandRun& run) { Service(ex, run); },                                // 19
            [](TCommandExecutor& ex, TCommandRun& run) { SearchWindow(ex, run); },                          // 20
            [](TCommandExecutor& ex, TCommandRun& run) { run.Result = ex.Request(run, "showReport"); },      // 21
            [](TCommandExecutor& ex, TCommandRun& run) { run.Result = ex.Request(run, "showReports"); },     // 22
            [](TCommandExecutor& ex, TCommandRun& run) { OpenList(ex, run, {"TfrmUFDesign4"}); },           // 23
            [](TCommandExecutor& ex, TCommandRun& run) { Service(ex, run); },                                // 24
            [](TCommandExecutor& ex, TCommandRun& run) { Service(ex, run); },                                // 25
            [](TCommandExecutor&, TCommandRun& run) { run.Fail(crNotFound); },                               // 26
            [](TCommandExecutor& ex, TCommandRun& run) { KeyedService(ex, run, "ckey"); },                   // 27
            [](TCommandExecutor& ex, TCommandRun& run) { KeyedService(ex, run, "pkey"); },                   // 28
            [](TCommandExecutor& ex, TCommandRun& run) { KeyedService(ex, run, "rkey"); },                   // 29
            [](TCommandExecutor& ex, TCommandRun& run) { OpenList(ex, run, {"TfrmSrvConsole", seConsole}); },  // 30
            [](TCommandExecutor& ex, TCommandRun& run) { MainAction(ex, run, "acConnections"); },            // 31
            [](TCommandExecutor& ex, TCommandRun& run) { MainAction(ex, run, "acOptions"); },                // 32
            ContextHelp,                                                                                     // 33
            [](TCommandExecutor& ex, TCommandRun& run) { MainAction(ex, run, "acHelpContents"); },           // 34
            [](TCommandExecutor& ex, TCommandRun& run) { ex.RunShellExec(run); },                            // 35
            NewObject,                                                                                       // 36
            [](TCommandExecutor& ex, TCommandRun& run) { ex.RunSqlCommand(run, false); },                    // 37
            [](TCommandExecutor& ex, TCommandRun& run) { ex.RunSqlCommand(run, true); },                     // 38
            [](TCommandExecutor& ex, TCommandRun& run) { run.Result = ex.Request(run, "showTimeSheet"); },   // 39
            DuplicateObject,                                                                                 // 40
            [](TCommandExecutor& ex, TCommandRun& run) { Service(ex, run); },                                // 41
            [](TCommandExecutor& ex, TCommandRun& run) { run.Result = ex.Request(run, "inlineReport"); },    // 42
        };
        return table;
    }
};

void TCommandExecutor::RunTableCommand(TCommandRun& run) { TSystemHandlers::Table()[run.Index](*this, run); }

// A command request that the window taking it runs.
int TCommandExecutor::Request(TCommandRun& run, const std::string& name) {
    auto request = std::make_unique<TOMS_Request>(name);
    request->SetParamsText(run.Call.Params);
    return ExecuteRequest(run.Connection, request);
}

int TCommandExecutor::ExecuteRequest(TConnectionRec* connection, std::unique_ptr<TOMS_Request>& request) {
    return DispatchCommandRequest(connection, request) > 0 ? crDone : crFailed;
}

int TCommandExecutor::DispatchCommandRequest(TConnectionRec* connection, std::unique_ptr<TOMS_Request>& request) {
    if (!connection || !request) return crFailed;
    main_.CommandLogToConsole(request->GetName(), request->GetParamsText());
    std::vector<TQVC_Form*> forms = main_.ChildForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        TQVC_Form* form = *it;
        if (form->GetConnection() && form->GetConnection() != connection) continue;
        if (AssignCommandToForm(*form, request, connection)) {
            main_.BringFormToTop(form);
            return 2;
        }
    }
    const TCommandFormClass* commandClass = FindCommandFormClass(*request);
    const TFormClass* formClass = commandClass ? main_.FormClasses.Find(commandClass->ClassName) : nullptr;
    if (!formClass || !formClass->Create || !main_.DesktopManager()) return crFailed;
    const auto create = formClass->Create;
    QWidget* window = main_.DesktopManager()->LoadCommandForm(
        [create](QWidget* owner) { return create(owner, {}); }, connection->Socket.get(), request);
    return window ? 1 : crFailed;
}

}  // namespace kx
