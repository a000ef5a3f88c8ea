// The module windows of the main window: its actions, the operations that
// show one record in the right window, and the hooks it gives to windows.
// A window class whose window is not built gives 2 (window not created).
#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/object_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/classes/class_tree3.h"
#include "client/ui/admin/security/record_rights_dialog3.h"
#include "client/ui/admin/security/security_rights_dialog.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/relation_editor.h"
#include "client/ui/admin/schema/schema_def_list.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/documents/doc_form.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/framework/requester_link.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/session/main_form_reminders.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

namespace {
// Hidden-window entries of the session's table.
enum TModuleSecEntry : int { mseObjects = 1, mseClasses = 10, mseRelations = 11, mseProperties = 12, mseIcons = 13,
                             mseRecycleBin = 15, mseSecurity = 18 };
// The security manager of the connection's database generation.
const char* SecurityManagerClass(const TConnectionRec* connection) {
    // Generation 4 has a manager class of its own; any other generation gets the general one.
    return DbGenerationOf(connection) == 4 ? "TfrmSecurityMng4" : "TfrmSecurityMng";
}
}  // namespace

// Connections are compared as pointers, so a null connection finds a window that has none, not a
// window of any connection. ShowDataReport and ShowAdminWindow use this to look for a free window.
// With several matches the first in ChildForms() wins.
TQVC_Form* TfrmMain::FindChildWindow(const std::string& className, TConnectionRec* connection) const {
    for (TQVC_Form* form : ChildForms())
        if (form->ClassName() == className && GetConnectionOf(form) == connection) return form;
    return nullptr;
}

void TfrmMain::ShowDataReport(const std::string& fileName, TConnectionRec* connection) {
    TQVC_Form* window = FindChildWindow("TfrmReportsUI", connection);
    // The second search accepts a reports window without a connection. It is skipped for a null
    // connection, because the first search was then the same one.
    if (!window && connection) window = FindChildWindow("TfrmReportsUI", nullptr);
    if (window)
        BringFormToTop(window);
    else
        window = ShowConnectionWindow("TfrmReportsUI", connection, true);
    // Both an existing and a new window get the document here. The hook may be unset, and then the
    // window just comes up without it.
    if (window && Hooks.ShowReportsDocument) Hooks.ShowReportsDocument(window, fileName);
}

TKartexOpenDatabase* TfrmMain::ActiveSession() const { return SessionOf(GetActiveConnection()); }

// Looks the class up in FormClasses and lets the desktop manager build the window. It returns null
// when the class is unknown, has no Create function, or there is no desktop manager yet, so
// callers must test the result.
QWidget* TfrmMain::LoadModuleWindow(const std::string& className, bool bypass) {
    const TFormClass* entry = FormClasses.Find(className);
    if (!entry || !entry->Create || !desktopManager_) return nullptr;
    const bool old = SecurityBypass;
    // The bypass can be switched on but not off: a load with bypass false, nested in one with
    // true, still runs with SecurityBypass true.
    SecurityBypass = SecurityBypass || bypass;
    // The destructor puts the old value back after Load has finished, also when Load throws.
    // Without it, one bypassed load would leave SecurityBypass on for every later window.
    struct TRestore {
        bool& flag;
        bool old;
        ~TRestore() { flag = old; }
    } restore{SecurityBypass, old};
    return desktopManager_->Load(className);
}

// Brings up the connection's window of this class, or loads a new one without bypass. With
// alwaysNew the search is left out, so several windows of one class can belong to the same
// connection. Null means that no window could be loaded.
TQVC_Form* TfrmMain::ShowConnectionWindow(const std::string& className, TConnectionRec* connection, bool alwaysNew) {
    if (!alwaysNew)
        if (TQVC_Form* open = FindChildWindow(className, connection)) {
            BringFormToTop(open);
            return open;
        }
    auto* form = qobject_cast<TQVC_Form*>(LoadModuleWindow(className, false));
    if (!form) return nullptr;
    // The connection must be set before ShowFromClass below, which fills the tree from it.
    form->SetConnection(connection);
    // A new class tree starts at the database.
    if (auto* classes = qobject_cast<TfrmClasses*>(form)) classes->ShowFromClass(nullptr);
    BringFormToTop(form);
    return form;
}

QWidget* TfrmMain::ShowSingleWindow(const std::string& className) {
    // The QPointer becomes null by itself when its window is destroyed, so a closed and deleted
    // window reads as not open. For a class asked for the first time, the lookup adds an empty
    // entry, which means the same.
    QPointer<QWidget>& single = singleWindows_[className];
    if (!single) return LoadModuleWindow(className, false);
    // show() alone leaves a minimized window minimized, so it is restored first.
    if (single->isMinimized()) single->showNormal();
    single->show();
    single->raise();
    single->activateWindow();
    return single;
}

// ------------------------------------------------------------------ actions

void TfrmMain::CreateModuleActions(QMenu* menu) {
    // The action is created with an empty text because BindLangText supplies the caption. The menu
    // owns the action, and with the main window as context object the connection ends when that
    // window is destroyed.
    const auto make = [&](const char* name, const TLangKey& caption, std::function<void()> run) {
        QAction* action = menu->addAction(QString());
        action->setObjectName(name);
        BindLangText(action, caption);
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return action;
    };
    // The session is looked up when the action is triggered, not when the menu is built, so the
    // window opens for the connection active at that moment; without a session nothing happens.
    // The class name is kept as a bare pointer, so callers must pass a string literal.
    const auto sessionWindow = [this](const char* className) {
        return [this, className] {
            if (TKartexOpenDatabase* session = ActiveSession())
                ShowConnectionWindow(className, session->Connection, false);
        };
    };
    make("acObjects", LangKey("AC_OBJECTS", "Objekty"), sessionWindow("TfrmObjects4"));
    make("acClasses", LangKey("AC_CLASSES", "Třídy"), sessionWindow("TfrmClasses"));
    make("acClassesN", LangKey("AC_CLASSESN", "Správce typů objektů"), sessionWindow("TfrmKxcClasses"));
    make("acProperties", LangKey("AC_PROPERTIES", "Vlastnosti"), sessionWindow("TfrmProperties"));
    make("acRelations", LangKey("AC_RELATIONS", "Vazby"), sessionWindow("TfrmRelations"));
    make("acIcons", LangKey("AC_ICONS", "Ikony"), sessionWindow("TfrmIcons4"));
    make("acRecycleBin", LangKey("AC_RECYCLEBIN", "Koš"), sessionWindow("TfrmRecycleBin"));
    make("acEditHomePage", LangKey("AC_EDITHOMEPAGE", "Editor úvodní stránky"), sessionWindow("TfrmHPEditor"));
    make("acSrvConsole", LangKey("AC_SRVCONSOLE", "Konzole serveru"), [this] {
        // The tool-bar interface opens a new console every time.
        if (TKartexOpenDatabase* session = ActiveSession())
            ShowConnectionWindow("TfrmSrvConsole", session->Connection, InterfaceStyle == 1);
    });
    // The class is chosen at each click, since the active connection, and with it the database
    // generation, can change after the menu was built.
    make("acSecurity", LangKey("AC_SECURITY", "Správa zabezpečení"),
         [this] { LoadModuleWindow(SecurityManagerClass(GetActiveConnection()), false); });
    make("acSearch", LangKey("AC_SEARCH", "Hledat"), [this] { ShowSearchWindow(); });
    make("acFormDesigner", LangKey("AC_FORMDESIGNER", "Návrhář formulářů"),
         [this] { ShowSingleWindow("TfrmUFDesign4"); });
    make("acBookmarks", LangKey("AC_BOOKMARKS", "Záložky"), [this] { ShowSingleWindow("TfrmBookmarks"); });
    // Reports, like the reminders below, are opened through a request, so the action takes the
    // same way as a command of that name.
    make("acReports", LangKey("AC_REPORTS", "Sestavy"), [this] {
        auto request = std::make_unique<TOMS_Request>("showReports");
        ExecuteRequest(request);
    });
    make("acRemindersPopup", LangKey("AC_REMINDERSPOPUP", "Vyskakovací okénko připomínek"), [this] {
        if (TKartexOpenDatabase* session = ActiveSession()) SessionRemindersChanged(*this, *session, true);
    });
    make("acReminders", LangKey("AC_REMINDERS", "Připomenutí a zprávy"), [this] {
        auto request = std::make_unique<TOMS_Request>("showReminders");
        ExecuteRequest(request);
    });
    QAction* del =
        make("acDelDesktop", LangKey("AC_DELDESKTOP", "Smazat plochu"), [this] { DeleteCurrentDesktop(); });
    // The state of the delete action is worked out each time the menu opens, because the desktop's
    // file can appear or vanish in between. The error code overload keeps a file system error from
    // throwing inside the slot.
    connect(menu, &QMenu::aboutToShow, this, [this, del] {
        std::error_code ec;
        del->setEnabled(desktopManager_ && std::filesystem::exists(desktopManager_->FileName(), ec));
    });
    WatchAppActivation();
}

void TfrmMain::ShowSearchWindow() {
    // The search window belongs to the current connection of the connections frame. If there is
    // none, the null connection finds a search window that has no connection either.
    TConnectionRec* current = Connections() ? Connections()->CurrentConnection : nullptr;
    if (TQVC_Form* open = FindChildWindow("TfrmSearch4", current)) return BringFormToTop(open);
    // The error message is reached only when no window was open and none could be loaded.
    if (LoadModuleWindow("TfrmSearch4", false)) return;
    MessageBox(LangFormat("MT_WINDOWNOTCREATED", {"TfrmSearch4"}, "Okno %s nelze vytvořit."),
               LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, {});
}

void TfrmMain::DeleteCurrentDesktop() {
    if (!desktopManager_) return;
    // The file name is taken before SetDesktopName switches to another desktop, so the removals
    // below still hit the deleted one.
    const std::string file = desktopManager_->FileName();
    std::string next;
    if (QComboBox* box = desktopManager_->AssociatedComboBox(); box && box->count() > 0) {
        const int current = box->currentIndex();
        // Picks the neighbour that takes over: the next entry, or the previous one when the last
        // is deleted. With three entries, index 1 gives 2 and index 2 gives 1. With a single
        // entry, index 0 gives -1, so next stays empty and the box is left without a selection.
        const int chosen = current + 1 < box->count() ? current + 1 : current - 1;
        if (chosen >= 0 && chosen != current) next = box->itemText(chosen).toStdString();
        box->setCurrentIndex(chosen);
    }
    desktopManager_->SetDesktopName(next);
    std::error_code ec;
    // A file that does not exist is no error for remove, and other errors end in ec, which is not
    // evaluated; the desktop has been switched by then in any case.
    std::filesystem::remove(file, ec);
    // A file of the same name in the client's desktops folder goes too. If the first path already
    // lay in that folder, this second removal finds nothing and does no harm.
    const std::filesystem::path own = std::filesystem::path(ClientFolders().DesktopsFolder) /
                                      std::filesystem::path(file).filename();
    std::filesystem::remove(own, ec);
    // The list is rebuilt last, when both files have been dealt with.
    desktopManager_->UpdateDesktopList();
}

// ------------------------------------------------------------------ show operations

int TfrmMain::ShowObject(TConnectionRec* connection, const TRPL_KEY& key, bool onlyWindows) {
    // Results: 1 for a missing connection or session, 2 when the window cannot be created, 0 when
    // the object is shown; opening the object directly hands on the result of OpenObject.
    if (!connection) return 1;
    // Universal views are not built yet: none focuses the row itself (onlyWindows then changes nothing).
    (void)onlyWindows;
    TQVC_Form* objects = FindChildWindow("TfrmObjects4", connection);
    if (!objects) {
        TKartexOpenDatabase* session = ActiveSession();
        // At security level 0 no objects window is loaded; the session opens the object itself.
        if (session && session->GetSecurityLevel() == 0) {
            TKartexOpenDatabase* own = SessionOf(connection);
            return own ? own->OpenObject({}, {}, key) : 1;
        }
        auto* opened = qobject_cast<TQVC_Form*>(LoadModuleWindow("TfrmObjects4", false));
        if (!opened) return 2;
        // The connection comes first, because LocateObject has to look for the key in that
        // connection's data.
        opened->SetConnection(connection);
        if (auto* window = qobject_cast<TfrmObjects4*>(opened)) window->LocateObject(key);
        return 0;
    }
    BringFormToTop(objects);
    if (auto* window = qobject_cast<TfrmObjects4*>(objects)) window->LocateObject(key);
    return 0;
}

int TfrmMain::ShowRequesterObject(TBaseDataCMM* requester) {
    // A session counts only while it has an object request, whose key is then shown. Otherwise the
    // requester is tried as an object request of its own, and for anything else the method returns
    // 0 without showing a window.
    if (auto* session = dynamic_cast<TKartexOpenDatabase*>(requester); session && session->ObjectRequest)
        return ShowObject(session->Connection, session->ObjectRequest->Request.ObjectKey, false);
    if (auto* objectRequest = dynamic_cast<TObjectCMM*>(requester))
        return ShowObject(objectRequest->Connection, objectRequest->Request.ObjectKey, false);
    return 0;
}

int TfrmMain::ShowObjectsByValue(TConnectionRec* connection, const TRPL_KEY& propertyKey, const std::string& value) {
    if (!connection) return 1;
    // An open objects window is reused and its content replaced by the search; only without one
    // does OpenObjectsByValue load a new window.
    if (TQVC_Form* objects = FindChildWindow("TfrmObjects4", connection)) {
        BringFormToTop(objects);
        if (auto* window = qobject_cast<TfrmObjects4*>(objects)) window->ShowObjectsWithPropertyValue(propertyKey, value);
        return 0;
    }
    return OpenObjectsByValue(connection, propertyKey, value);
}

int TfrmMain::OpenObjectsByValue(TConnectionRec* connection, const TRPL_KEY& propertyKey, const std::string& value) {
    if (!connection) return 2;
    // The window is loaded with the security bypass, unlike in ShowObject. This method does not
    // look for an open window, so a direct call gives a new one each time.
    auto* opened = qobject_cast<TQVC_Form*>(LoadModuleWindow("TfrmObjects4", true));
    if (!opened) return 2;
    opened->SetConnection(connection);
    if (auto* window = qobject_cast<TfrmObjects4*>(opened)) window->ShowObjectsWithPropertyValue(propertyKey, value);
    return 0;
}

// An editor of the key comes to the front; else an open list that holds the
// key edits its row; else an editor of the key opens.
int TfrmMain::ShowSchemaRecord(TConnectionRec* connection, int entry, const char* editorClass, const char* listClass,
                               const TRPL_KEY& key) {
    if (!connection) return 1;
    // The check comes before any search, so a hidden entry also keeps an editor that is already
    // open from being brought forward.
    if (CheckSecHide(connection, entry, true)) return crDenied;
    TQVC_Form* editor = nullptr;
    // The class names are compared as text, since comparing the char pointers would depend on
    // where the literals are stored. At most one of the three finders runs.
    if (std::string_view(editorClass) == "TfrmClass") editor = FindClassEditor(connection, key);
    if (std::string_view(editorClass) == "TfrmProperty") editor = FindPropertyEditor(connection, key);
    if (std::string_view(editorClass) == "TfrmRelation") editor = FindRelationEditor(connection, key);
    if (editor) {
        BringFormToTop(editor);
        return 0;
    }
    // An open list that does not contain the key is left alone, and the code goes on to open an
    // editor directly.
    if (auto* list = qobject_cast<TfrmSchemaDefList*>(FindChildWindow(listClass, connection)))
        if (QTreeWidgetItem* row = list->FindNode(key)) {
            // The old selection is cleared so that the edit action works on this one row.
            // UpdateActions must follow the selection, because the state of acEdit is tested right
            // after it.
            list->vstList->clearSelection();
            list->vstList->setCurrentItem(row);
            row->setSelected(true);
            list->UpdateActions();
            if (list->acEdit->isEnabled()) list->acEdit->trigger();
            // Finding the row ends the search even if acEdit is disabled for it; the row is then
            // just selected and the result is still 0.
            return 0;
        }
    if (std::string_view(editorClass) == "TfrmClass") return ShowClassEditor(nullptr, nullptr, 1, connection, &key, {}) ? 0 : 2;
    if (std::string_view(editorClass) == "TfrmProperty")
        return ShowPropertyEditor(nullptr, 1, connection, {}, &key) ? 0 : 2;
    // Whatever is neither class nor property ends here, so a new kind of record needs its own
    // branch above as well as its own finder.
    return ShowRelationEditor(nullptr, 1, connection, {}, &key) ? 0 : 2;
}

// The entry, the editor class and the list class must belong to the same kind of record: the entry
// decides about access, the editor class picks the finder, and the list class tells where the row
// is looked for. The same holds for the two methods below.
int TfrmMain::ShowClass(TConnectionRec* connection, const TRPL_KEY& key) {
    return ShowSchemaRecord(connection, mseClasses, "TfrmClass", "TfrmClasses", key);
}
int TfrmMain::ShowProperty(TConnectionRec* connection, const TRPL_KEY& key) {
    return ShowSchemaRecord(connection, mseProperties, "TfrmProperty", "TfrmProperties", key);
}
int TfrmMain::ShowRelation(TConnectionRec* connection, const TRPL_KEY& key) {
    return ShowSchemaRecord(connection, mseRelations, "TfrmRelation", "TfrmRelations", key);
}

int TfrmMain::ShowIcon(TConnectionRec* connection, const TRPL_KEY& key) {
    if (!connection) return 1;
    if (CheckSecHide(connection, mseIcons, true)) return crDenied;
    TKartexOpenDatabase* session = SessionOf(connection);
    // A negative image index means the session does not know the icon. The key serves for this
    // test alone; the icons window is brought up without being moved to the icon.
    if (!session || session->IconImageIndex(key) < 0) return 1;
    return ShowConnectionWindow("TfrmIcons4", connection, false) ? 0 : 2;
}

// A window of the connection, else one without a connection takes it, else a
// new one (after the hidden-window check). Results: found, taken over, new.
int TfrmMain::ShowAdminWindow(TConnectionRec* connection, const std::string& className, int entry, int taken,
                              int opened) {
    if (!connection) return 1;
    if (TQVC_Form* open = FindChildWindow(className, connection)) {
        BringFormToTop(open);
        return 0;
    }
    // A window without a connection is bound to this one before it is raised, so it does not come
    // up empty and no second window is loaded.
    if (TQVC_Form* free = FindChildWindow(className, nullptr)) {
        free->SetConnection(connection);
        BringFormToTop(free);
        return taken;
    }
    // Windows that are already open skip this check; it guards the loading of a new one. As the
    // entry has been checked here, the load below runs with the bypass.
    if (CheckSecHide(connection, entry, true)) return crDenied;
    auto* form = qobject_cast<TQVC_Form*>(LoadModuleWindow(className, true));
    if (!form) return 2;
    form->SetConnection(connection);
    BringFormToTop(form);
    return opened;
}

int TfrmMain::ShowSecurityManager(TConnectionRec* connection) {
    // Gives 0 when the connection already had its manager open, and 1 when a free window was taken
    // over or a new one opened.
    return ShowAdminWindow(connection, SecurityManagerClass(connection), mseSecurity, 1, 1);
}

int TfrmMain::ShowRecycleBin(TConnectionRec* connection) {
    // All three ways of getting a window count as 0 here, so the caller cannot tell them apart.
    return ShowAdminWindow(connection, "TfrmRecycleBin", mseRecycleBin, 0, 0);
}

int TfrmMain::ShowRecordRights(TConnectionRec* connection, const TRPL_KEY& key, const std::string& tableName) {
    if (!connection) return 2;
    // The table name is put in lower case once, so both dialogs get it in the same form: "Objects"
    // and "objects" mean the same table.
    const std::string table = AsciiLowerCase(tableName);
    const bool ok = DbGenerationOf(connection) == 4
                        ? ShowSecurityRightsDialog(key, SecurityTableTypeFromStr(table), connection)
                        : ShowRecordRightsDialog(key, table, connection);
    // The result 2 is kept for the missing connection. OpenModuleService relies on this to tell a
    // real failure from a dialog that ended with 1.
    return ok ? 0 : 1;
}

void TfrmMain::RequestObjectForm(QWidget*, TConnectionRec* connection, const TRPL_KEY& key, QPoint) {
    // Without a session the request is dropped without a message.
    if (TKartexOpenDatabase* session = SessionOf(connection)) session->OpenObject({}, {}, key);
}

TQVC_Form* TfrmMain::OpenUserForm(TKartexOpenDatabase* session, const TRPL_KEY& key, const std::string& params,
                                  const std::string& caption, int mode, bool editable, const std::string& user,
                                  const std::string& location, const std::string& langId) {
    if (!session) return nullptr;
    // Mode 1 always opens a new window; 0 and 2 bring up the form's own one.
    for (TQVC_Form* child : ChildForms()) {
        auto* form = qobject_cast<TfrmUFDForm*>(child);
        if (mode == 1 || !form) continue;
        // A form is the same when template location, template user and object key all agree; the
        // two names are compared without regard to ASCII case.
        const bool same = SameTextAscii(form->TemplateLocation, location) &&
                          SameTextAscii(form->TemplateUserName, user) && SameKey(form->ObjectKey, key);
        // Mode 2 also asks for the same base caption. If a form of the same template and object is
        // open as "A", a call with caption "B" reuses it in mode 0 but opens a second form in mode
        // 2.
        if (!same || (mode == 2 && !SameTextAscii(form->BaseCaption, caption))) continue;
        BringFormToTop(form);
        // A reused form keeps its old parameters unless the new ones contain updateparams=1, in
        // any case of letters. It is not opened again, so its content is otherwise untouched.
        if (AsciiLowerCase(params).find("updateparams=1") != std::string::npos) {
            form->ExtraParameters = SplitCommaQuoted(params);
            form->ApplyUserFormParams();
        }
        return form;
    }
    // The main window is the parent and so owns the form, while the Qt::Window flag still makes it
    // a separate top-level window. The handlers below are all set before InitHook and OpenForm, so
    // that whatever the form reports while opening already reaches the main window.
    auto* form = new TfrmUFDForm(this);
    form->setWindowFlag(Qt::Window);
    // A posted form refreshes the other windows through UserFormObjectSaved; a cancelled one goes
    // to UserFormClosed, which may remove a newly created object.
    form->OnHostPosted = [this](TfrmUFDForm& f, const TRPL_KEY& k) { UserFormObjectSaved(&f, k); };
    form->OnHostCancelled = [this](TfrmUFDForm& f, const TRPL_KEY& k) { UserFormClosed(&f, k); };
    form->OnHostError = [this](TConnectionRec* c, const std::string& text, int severity) {
        // An error without a connection cannot be shown as a message of a server, so it goes to
        // the error list instead.
        if (c) ServerMessage(*c, text, severity, {}, {});
        else AddServerError(text);
    };
    form->OnErrorLine = [this](const std::string& line) { AddServerError(line); };
    // Its scripts' ClientRequest runs in the main window's command executor.
    form->ClientRequestHandler = [this](QObject* sender, const std::string& command, const std::string& params,
                                        const std::string& aliases, const std::string& extra, std::string& errMess,
                                        bool showError) {
        return ExecuteCommand(sender, command, params, aliases, extra, errMess, showError);
    };
    form->InitHook();
    form->show();
    // An empty language falls back to the current one of the language manager.
    form->OpenForm(session->Connection, key, params, caption, editable, user, location,
                   langId.empty() ? LanguageManager().GetLangID() : langId);
    return form;
}

namespace {

// The document window of a stored value that the command names by its key
// only: the window reads the value itself.
int EditDocumentCommand(TfrmMain& main, TCommandRun& run) {
    const TRPL_KEY key = run.Key("akey");
    // The command needs both a connection and a key, since the window has nothing else from which
    // to read the value.
    if (!run.Connection || key.IsEmpty()) return crFailed;
    // The members are filled by position, and the last three are all booleans, so swapping two of
    // them would still compile. Each is true only for the exact text "1"; a missing parameter or
    // "true" gives false.
    const TfrmDocFrame::TBinding binding{key,
                                         nullptr,
                                         run.Alias("akey"),
                                         run.Param("openReadOnly") == "1",
                                         run.Param("isInHist") == "1",
                                         run.Param("isRelProp") == "1"};
    // The callback hands its arguments to OpenDocumentWindow in the same order, so further
    // documents are opened by the main window and not by the document form.
    TfrmDocForm* form = OpenDocumentForm(
        run.Connection, binding,
        [&main](TConnectionRec* c, const TRPL_KEY& k, const std::string& t, const TObjPropData& p, bool r, bool h,
                bool l) { main.OpenDocumentWindow(c, k, t, p, r, h, l); });
    return form ? 0 : crFailed;
}

}  // namespace

int TfrmMain::OpenModuleService(TCommandRun& run) {
    TConnectionRec* c = run.Connection;
    const std::string& name = run.Name;
    // Names are matched exactly, including case, and an unknown name falls through to crFailed. A
    // null connection is not tested here, because each operation handles it and returns its own
    // code.
    if (name == "showSecurityManager") return ShowSecurityManager(c);
    if (name == "showRecycleBin") return ShowRecycleBin(c);
    // The rights dialog's own outcome (saved or cancelled) is no failure.
    if (name == "securityTheme") return ShowRecordRights(c, run.Key("tkey"), "themes") == 2 ? crFailed : 0;
    if (name == "securityObject") return ShowRecordRights(c, run.Key("key"), "objects") == 2 ? crFailed : 0;
    if (name == "editClass") return ShowClass(c, run.Key("ckey"));
    if (name == "editProperty") return ShowProperty(c, run.Key("pkey"));
    if (name == "editRelation") return ShowRelation(c, run.Key("rkey"));
    if (name == "editDocument") return EditDocumentCommand(*this, run);
    return crFailed;
}

// ------------------------------------------------------------------ windows reset to a record

int TfrmMain::ShowClassesFromClass(TConnectionRec* connection, const TRPL_KEY& key) {
    // The last argument is the result for a window that could not be created: 1 for classes, but 2
    // for objects below.
    return ShowFromRecord(connection, "TfrmClasses", mseClasses, key, 1);
}

int TfrmMain::ShowObjectsFromObject(TConnectionRec* connection, const TRPL_KEY& key) {
    return ShowFromRecord(connection, "TfrmObjects4", mseObjects, key, 2);
}

int TfrmMain::ShowFromRecord(TConnectionRec* connection, const std::string& className, int entry, const TRPL_KEY& key,
                             int notCreated) {
    // Without a connection the window is loaded bare, with no hidden-window check and no bypass,
    // and the result is 0 even if the load fails.
    if (!connection) {
        LoadModuleWindow(className, false);
        return 0;
    }
    if (CheckSecHide(connection, entry, true)) return crDenied;
    // No open window is looked for, so each call goes through a load. The entry was checked just
    // above, hence the bypass.
    auto* form = qobject_cast<TQVC_Form*>(LoadModuleWindow(className, true));
    if (!form) return notCreated;
    form->SetConnection(connection);
    // An empty key is passed as null, which means no starting record; for classes the tree then
    // starts at the database. The connection has to be set before either call, and a form of
    // another type would get nothing but the connection.
    if (auto* objects = qobject_cast<TfrmObjects4*>(form)) objects->ShowFromObject(key.IsEmpty() ? nullptr : &key);
    if (auto* classes = qobject_cast<TfrmClasses*>(form)) classes->ShowFromClass(key.IsEmpty() ? nullptr : &key);
    return 0;
}

}  // namespace kx
