/*
 * Runs the form that edits users, groups and their rights over one server connection. Refresh and
 * Post send a command through SendSecurity, and the answer comes back later in ProcessStream,
 * which reloads everything shown, or in ProcessCommand, which handles failures and record names.
 * Users and Groups own the TScUser objects, while tree rows and FullNameQueue hold only raw
 * pointers to them, so rows and queue entries must go before their objects do. Edits change the
 * objects in place, set State and Modified, and reach the server only with the next Post.
 */
#include "client/ui/admin/security/security_manager4.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/security/security_rights_dialog.h"
#include "client/ui/admin/security/security_user_dialogs4.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/pickers/object_popup.h"
#include "common/language/language_manager.h"
#include "common/records/object_records.h"
#include "common/text/text_case.h"
#include "common/ui/controls/styled_rows_delegate.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

constexpr int kUsersKindRole = Qt::UserRole;
constexpr int kUsersItemRole = Qt::UserRole + 1;
// FocusedUsersItem adds a fourth value, -2, for no current row, so -1 means that the undefined row
// really is selected.
constexpr int kUsersRowGroup = 0, kUsersRowUser = 1, kUsersRowUndefined = -1;
constexpr int kUsersStateColumn = 6;

// Keeps the part before the first space, so "security 12" gives "security". Without a space, find
// returns npos and the whole text is kept.
std::string SecMngAnswerName(const std::string& text) { return text.substr(0, text.find(' ')); }

// The row stores the address of its TScUser as a number. The result is null for a missing row and
// also for the undefined row, which is created with a null item; use UsersRowKind to tell the two
// apart.
TScUser* UsersRowItem(const QTreeWidgetItem* row) {
    return row ? reinterpret_cast<TScUser*>(row->data(0, kUsersItemRole).value<quintptr>()) : nullptr;
}
int UsersRowKind(const QTreeWidgetItem* row) { return row ? row->data(0, kUsersKindRole).toInt() : kUsersRowUndefined; }

// State is the pending edit: 0 untouched, 1 changed, 2 new, 3 deleted. It wins over Exists, so a
// changed user with Exists 0 reads as changed, not as missing from the database.
std::string UsersStateText(const TScUser& item, bool group) {
    switch (item.State) {
    case 1:
        return group ? LangConst("STR_GROUP_UPDATE", "Změněná skupina.") : LangConst("STR_USER_UPDATE", "Změněný uživatel.");
    case 2: return group ? LangConst("STR_GROUP_NEW", "Nová skupina.") : LangConst("STR_USER_NEW", "Nový uživatel.");
    case 3:
        return group ? LangConst("STR_GROUP_DELETE", "Smazaná skupina.") : LangConst("STR_USER_DELETE", "Smazaný uživatel.");
    default: break;
    }
    // Groups get no Exists text; an untouched group has an empty state cell.
    if (group) return {};
    switch (item.Exists) {
    case 0: return LangConst("STR_USER_NOTEXIST_DB", "Uživatel v databázi neexistuje.");
    case 2: return LangConst("STR_USER_NOTEXIST_BR", "Uživatel nemá přístup do databáze.");
    case 3: return LangConst("STR_USER_LIST_FAIL", "Přístup odepřen, použijte účet SYSDBA.");
    default: return {};
    }
}

// Sorting moves the unique_ptrs, not the objects they own, so raw pointers held by rows and by
// FullNameQueue stay valid. Equal names keep their previous order.
void SecMngSortByName(TScUserList& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return CompareTextAscii(a->UserName, b->UserName) < 0;
    });
}

}  // namespace

TfrmSecurityMng4::TfrmSecurityMng4(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmSecurityMng4");
    setWindowTitle(QString::fromStdString(LangConst("AC_SECURITY", "Správa zabezpečení")));
    // Must come first: the toolbars filled below, here and in BuildUsersPage, take the actions and
    // btnSelSol that are created in it.
    BuildActions();
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->addAction(acRefresh);
    bar->addAction(acPostHidden);
    bar->addWidget(btnSelSol);
    layout->addWidget(bar);
    aopMain = new QTabWidget(this);
    aopMain->setObjectName("aopMain");
    layout->addWidget(aopMain, 1);
    BuildUsersPage();
    BuildRightsPages();
    // Connected after the pages are added, because adding the first tab already emits
    // currentChanged. EmptyAll also needs the pages, as it clears vstUsers and the grids.
    connect(aopMain, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
    EmptyAll();
    UpdateActions();
}

TfrmSecurityMng4::~TfrmSecurityMng4() { BeginDestroy(); }

void TfrmSecurityMng4::BuildActions() {
    const auto make = [this](const char* name, const std::string& text, QKeySequence key, auto slot) {
        auto* action = new QAction(QString::fromStdString(text), this);
        action->setObjectName(name);
        if (!key.isEmpty()) action->setShortcut(key);
        // A shortcut works only if its action belongs to a widget. Adding each one to the form
        // keeps it active wherever else the action is shown.
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    acRefresh = make("acRefresh", LangConst("STR_REFRESH", "Obnovit"), QKeySequence(Qt::Key_F5), [this] { Refresh(); });
    acRefresh->setData(1);  // the first load
    acPostHidden = make("acPostHidden", LangConst("STR_SAVE", "Uložit"), {}, [this] { Post(); });
    acCancelHidden = make("acCancelHidden", LangConst("STR_SECURITY_CANCEL", "Storno"), {}, [this] { Close(); });
    acAddUser = make("acAddUser", LangConst("STR_SECURITY_ADDUSER", "Nový uživatel"),
                     QKeySequence(Qt::SHIFT | Qt::Key_Insert), [this] { AddUser(); });
    acEditUser = make("acEditUser", LangConst("STR_SECURITY_EDITUSER", "Upravit uživatele"), {}, [this] { EditUser(); });
    acDelUser = make("acDelUser", LangConst("STR_SECURITY_DELUSER", "Smazat uživatele"),
                     QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { DeleteUser(); });
    acAddGroup = make("acAddGroup", LangConst("STR_SECURITY_ADDGROUP", "Nová skupina"), {}, [this] { AddGroup(); });
    acEditGroup = make("acEditGroup", LangConst("STR_SECURITY_EDITGROUP", "Upravit skupinu"), {}, [this] { EditGroup(); });
    acDelGroup = make("acDelGroup", LangConst("STR_SECURITY_DELGROUP", "Smazat skupinu"), {}, [this] { DeleteGroup(); });
    // The number n is fixed when the action is built, but menuKind_ and menuColumn_ are read when
    // it is triggered, so one action serves every grid. They have to be set before the menu runs;
    // a negative menuKind_ means that no grid is chosen and nothing happens.
    const auto rights = [this](int n) {
        return [this, n] {
            if (menuKind_ < 0) return;
            const auto kind = static_cast<TSecurityTableType>(menuKind_);
            for (QTreeWidgetItem* row : TargetRows(Grid(kind))) ToggleCell(kind, row, menuColumn_, n);
        };
    };
    acRead = make("acRead", LangConst("STR_SECURITY_READ", "Přístup"), {}, rights(0));
    acWrite = make("acWrite", LangConst("STR_SECURITY_WRITE", "Zápis"), {}, rights(1));
    acInsDel = make("acInsDel", LangConst("STR_SECURITY_INSDEL", "Vkládání a mazání"), {}, rights(2));
    acMove = make("acMove", LangConst("STR_SECURITY_MOVE", "Přesouvání"), {}, rights(3));
    // Works on a whole column through SetAllRights, whereas the four actions above touch only the
    // rows given by TargetRows.
    const auto all = [this](int value) {
        return [this, value] {
            if (menuKind_ >= 0) SetAllRights(static_cast<TSecurityTableType>(menuKind_), menuColumn_, value);
        };
    };
    acAllowAll = make("acAllowAll", LangConst("STR_SECURITY_ALLOWALL", "Povolit vše"), {}, all(1));
    acDisallowAll = make("acDisallowAll", LangConst("STR_SECURITY_DISALLOWALL", "Zakázat vše"), {}, all(0));
    apmEditRights = new QMenu(this);
    apmEditRights->setObjectName("apmEditRights");
    apmEditRights->addActions({acRead, acWrite, acInsDel, acMove});
    apmEditRights->addSeparator();
    apmEditRights->addActions({acAllowAll, acDisallowAll});
    const auto groupBy = [this](TGroupTemplateState state) { return [this, state] { SetGroupTemplateState(state); }; };
    acGroupByNone = make("acGroupByNone", LangConst("STR_GROUPBY_NONE", "Neseskupovat"), {}, groupBy(TGroupTemplateState::gtsNone));
    acGroupByExtension = make("acGroupByExtension", LangConst("STR_GROUPBY_EXTENSION", "Podle přípony"), {},
                              groupBy(TGroupTemplateState::gtsExtension));
    acGroupByCathegory = make("acGroupByCathegory", LangConst("STR_GROUPBY_CATEGORY", "Podle kategorie"), {},
                              groupBy(TGroupTemplateState::gtsCathegory));
    acGroupByName = make("acGroupByName", LangConst("STR_GROUPBY_NAME", "Podle názvu"), {},
                         groupBy(TGroupTemplateState::gtsName));
    // QActionGroup is exclusive by default, so checking one grouping unchecks the previous one.
    auto* group = new QActionGroup(this);
    for (QAction* action : {acGroupByNone, acGroupByExtension, acGroupByCathegory, acGroupByName}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    // setChecked emits toggled but not triggered, so this marks the initial choice without calling
    // SetGroupTemplateState while the pages do not exist yet.
    acGroupByNone->setChecked(true);
    apmGroupBy = new QMenu(this);
    apmGroupBy->setObjectName("apmGroupBy");
    apmGroupBy->addActions(group->actions());
    btnGroupBy = new QToolButton(this);
    btnGroupBy->setObjectName("btnGroupBy");
    btnGroupBy->setText(QString::fromStdString(LangConst("STR_GROUPBY", "Seskupit")));
    btnGroupBy->setMenu(apmGroupBy);
    btnGroupBy->setPopupMode(QToolButton::InstantPopup);
    apmSolutions = new QMenu(this);
    apmSolutions->setObjectName("apmSolutions");
    btnSelSol = new QToolButton(this);
    btnSelSol->setObjectName("btnSelSol");
    btnSelSol->setText(QString::fromStdString(LangConst("STR_SELECT_SOLUTION", "Vybrat řešení")));
    btnSelSol->setMenu(apmSolutions);
    btnSelSol->setPopupMode(QToolButton::InstantPopup);
}

void TfrmSecurityMng4::BuildUsersPage() {
    aopUsers = new QWidget(this);
    aopUsers->setObjectName("aopUsers");
    auto* layout = new QVBoxLayout(aopUsers);
    auto* bar = new QToolBar(aopUsers);
    bar->setObjectName("atbButtons");
    bar->addActions({acAddUser, acEditUser, acDelUser, acAddGroup, acEditGroup, acDelGroup});
    layout->addWidget(bar);
    vstUsers = new QTreeWidget(aopUsers);
    vstUsers->setObjectName("vstUsers");
    vstUsers->setColumnCount(7);
    vstUsers->setHeaderLabels({QStringLiteral("User / Group"), QStringLiteral("Jmeno"), QStringLiteral("Data"),
                               QStringLiteral("Role"), QStringLiteral("Object"), QStringLiteral("Rozhraní"), QString()});
    // The hidden column still counts in the numbering: the linked record is column 4 and the state
    // text column 6.
    vstUsers->setColumnHidden(2, true);
    vstUsers->header()->setStretchLastSection(true);
    // Together with the itemCollapsed handler below, which expands a row again at once, this keeps
    // the members of every group in view.
    vstUsers->setItemsExpandable(false);
    vstUsers->setDragEnabled(true);
    vstUsers->setAcceptDrops(true);
    vstUsers->setDragDropMode(QAbstractItemView::DragDrop);
    // The row under a drag is painted as the drop target instead.
    vstUsers->setDropIndicatorShown(false);
    vstUsers->setItemDelegate(new TStyledRowsDelegate(vstUsers));
    // An item view receives its mouse and drag events on the viewport, so a filter on the tree
    // itself would miss them.
    vstUsers->viewport()->installEventFilter(this);
    // Other windows take a user dragged out by the user list's tag.
    vstUsers->setProperty("Tag", 108);
    layout->addWidget(vstUsers, 1);
    connect(vstUsers, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(vstUsers, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int column) {
        // The undefined row comes this way too; EditGroup answers it with a message instead of a
        // dialog.
        if (UsersRowKind(row) != kUsersRowUser) return EditGroup();
        if (column != 4) return EditUser();
        // The record column picks the user's linked record.
        TScUser* user = UsersRowItem(row);
        int id = 0;
        std::string name;
        // The order matters: nothing is changed until a record has been chosen, and LinkUserObject
        // may still refuse it. A cancel or a refusal leaves the user and Modified as they were.
        if (!user || !ChooseUserObject(id, name) || !LinkUserObject(*user, id, name)) return;
        ShowUsersRow(row);
        if (id != 0) {
            FullNameQueue.push_back(user);
            // Queued, so the request goes out from the event loop after this handler has returned.
            QMetaObject::invokeMethod(this, [this] { NextFullName(); }, Qt::QueuedConnection);
        }
        MarkModified();
    });
    connect(vstUsers, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* row) { row->setExpanded(true); });
    aopMain->addTab(aopUsers, QString::fromStdString(LangProperty("TfrmSecurityMng4.aopUsers.Caption", "Uživatelé")));
}

// Needs both a connection and an open session; a level equal to the required one is enough.
bool TfrmSecurityMng4::CanUseConnection(const TConnectionRec* connection, const TKartexOpenDatabase* session) const {
    if (!connection || !session) return false;
    return session->GetSecurityLevel() >= GetOpenSecurityLevel();
}

std::string TfrmSecurityMng4::GetHelpTopic(const std::string& topic) const {
    return topic.empty() ? "SecurityMng.htm" : TQVC_Form::GetHelpTopic(topic);
}

// Adds 26 paths to those of the base class: six widths and two sort settings for the users tree,
// then three settings for each of the six rights grids. The state column, number 6, is not stored
// because it stretches to fill the rest.
void TfrmSecurityMng4::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    for (int i = 0; i <= 5; ++i) paths.push_back("vstUsers.Header.Columns[" + std::to_string(i) + "].Width");
    paths.push_back("vstUsers.Header.SortColumn");
    paths.push_back("vstUsers.Header.SortDirection");
    for (const char* grid : {"vstSolutions", "vstProperties", "vstRelations", "vstClasses", "vstObjects", "vstTemplates"})
        for (const char* tail : {".Header.Columns[0].Width", ".Header.SortColumn", ".Header.SortDirection"})
            paths.push_back(std::string(grid) + tail);
}

// ShowMessage, when set, replaces the message box and its return value is taken as the answer.
// RunDialog does the same for dialogs in Exec.
int TfrmSecurityMng4::Message(uint8_t type, const std::string& text, const std::string& detail) {
    if (ShowMessage) return ShowMessage(type, text, detail);
    return MsgDlg(type, text, detail);
}

bool TfrmSecurityMng4::Exec(QDialog& dialog) {
    return RunDialog ? RunDialog(dialog) : dialog.exec() == QDialog::Accepted;
}

// The old content is dropped before anything is requested, so data of the previous connection
// never stays visible. A null connection leaves the form empty with its actions disabled.
void TfrmSecurityMng4::SetConnection(TConnectionRec* connection) {
    TQVC_Form::SetConnection(connection);
    EmptyAll();
    if (Connection) {
        // The mark 1 makes the following Refresh ask for everything, whichever tab is open.
        acRefresh->setData(1);
        Refresh();
    }
    UpdateActions();
}

// Works on a copy, so RefreshRequest itself is not changed. A negative RefreshGrid forces the full
// scope whatever the stored request says. The kx:: prefix is needed to reach the free function;
// without it the name would find this method.
std::string TfrmSecurityMng4::RequestParams() const {
    TSecReloadRequest request = RefreshRequest;
    if (RefreshGrid < 0) request.scope = TSecReloadRequest::Scope::Full;
    return kx::RequestParams(SolId, request);
}

// Common way out for getSecurity and updateSecurity; a stream is passed only for the save.
// lastCommand_ is kept because a commandFail answer is reported under that name. Returns false
// without a connection or when the send gives 1.
bool TfrmSecurityMng4::SendSecurity(const std::string& command, const std::string* stream) {
    if (!Connection) return false;
    // Set before sending; it is cleared when the answer has been loaded, could not be loaded, or
    // was a commandFail.
    Reloading = true;
    lastCommand_ = command;
    const int sent = stream ? SendStream(*stream, command, RequestParams()) : SendCommand(command, RequestParams());
    return sent != 1;
}

int TfrmSecurityMng4::AskSave() {
    return Message(mtQuestionCancel, LangConst("MSG_SAVE_CHANGES", "Uložit změny?"));
}

// Picks the smallest scope that fits. The first load and the users page ask for everything, a
// rights page asks for that page, and a rights page with a usable current row asks for that row
// only.
void TfrmSecurityMng4::Refresh() {
    if (!Connection) return;
    RefreshGrid = -1;
    RefreshRequest = {};
    // The mark is used up here: with 1 the full request set above stays, and the next call goes
    // into the else branch.
    if (acRefresh->data().toInt() == 1) {
        acRefresh->setData(0);
    } else {
        bool onRights = false;
        const TSecurityTableType kind = ActiveKind(onRights);
        if (onRights) {
            RefreshGrid = static_cast<int>(kind);
            RefreshRequest.kind = kind;
            RefreshRequest.scope = TSecReloadRequest::Scope::Page;
            QTreeWidgetItem* row = Grid(kind)->currentItem();
            int solId = 0, id = 0;
            // RowKey can fail for a row without a key of its own; the request then stays at page
            // scope.
            if (row && RowKey(kind, row, solId, id)) {
                RefreshRequest.scope = TSecReloadRequest::Scope::Row;
                RefreshRequest.rowSolId = solId;
                RefreshRequest.rowId = id;
            }
        }
    }
    // Asked after the scope is worked out, so a cancel has to put the request back to its neutral
    // state. With a no the reload goes on, and the edits are lost when its answer is loaded.
    if (Modified) {
        const int answer = AskSave();
        if (answer == IDCANCEL) {
            RefreshGrid = -1;
            RefreshRequest = {};
            return;
        }
        // The save replaces the reload, since its answer is a security document too. Post resets
        // the scope chosen above to full.
        if (answer == IDYES) return Post();
    }
    SendSecurity("getSecurity", nullptr);
}

// Writes users, groups and all six rights tables into one document, whatever was changed. Modified
// stays set here; only LoadSecurityDocument clears it, so a save that fails still counts as
// unsaved.
void TfrmSecurityMng4::Post() {
    if (!Connection) return;
    std::string doc = SecurityDocumentHead();
    WriteSecurityUsers(doc, Users, Groups);
    const auto table = [this](TSecurityTableType kind) -> TSecRightsTable& { return Rights[static_cast<int>(kind)]; };
    WriteSolutionRights(doc, Users, Groups, table(TSecurityTableType::Solution), Solutions);
    WriteClassRights(doc, SolId, Users, table(TSecurityTableType::Class), Classes, Groups);
    WritePropertyRights(doc, Users, Groups, table(TSecurityTableType::Prop), Properties);
    WriteRelationRights(doc, Users, Groups, table(TSecurityTableType::Rel), Relations);
    WriteTemplateRights(doc, SolId, Users, table(TSecurityTableType::Template), Templates, Groups);
    WriteObjectRights(doc, Users, Groups, table(TSecurityTableType::Object), Objects);
    doc += SecurityDocumentTail();
    // The passwords live only in the document being sent.
    for (auto& user : Users) {
        // clear() alone only sets the length to zero, so the characters are overwritten first.
        // This has to come after WriteSecurityUsers, which reads the users for the document.
        std::fill(user->Password.begin(), user->Password.end(), '\0');
        user->Password.clear();
        user->MissingPassword = true;
    }
    // With -1 RequestParams asks for the full scope, so the answer to the save refills the whole
    // form.
    RefreshGrid = -1;
    RefreshRequest = {};
    std::string bytes = SecurityDocumentBytes(doc);
    // The text has been turned into bytes by now, so this copy is overwritten before the send and
    // the other one right after it.
    std::fill(doc.begin(), doc.end(), '\0');
    SendSecurity("updateSecurity", &bytes);
    std::fill(bytes.begin(), bytes.end(), '\0');
}

// Closing with unsaved edits takes two passes. On yes, the first pass sends the save and keeps the
// window. When the answer arrives, LoadSecurityDocument sees CloseRequested, sets closing_ and
// calls Close, and the second pass skips the question. A commandFail clears CloseRequested, so the
// window stays.
void TfrmSecurityMng4::DoClose(TCloseAction& action) {
    if (!closing_ && Modified && !Destroying()) {
        CloseRequested = true;
        const int answer = AskSave();
        if (answer == IDCANCEL) {
            CloseRequested = false;
            action = caNone;
            return;
        }
        if (answer == IDYES) {
            Post();
            action = caNone;  // the answer of the save closes the window
            return;
        }
    }
    action = caFree;
    TQVC_Form::DoClose(action);
}

// Streams with another name are ignored. An exception while loading ends the wait and is shown as
// an error, so it does not leave this handler.
void TfrmSecurityMng4::ProcessStream(TPrcResponse& r) {
    if (SecMngAnswerName(r.StreamName) != "security") return;
    try {
        LoadSecurityDocument(r.Stream);
    } catch (const std::exception& e) {
        Reloading = false;
        Message(mtError, LangConst("MSG_SECURITY_COMMAND_FAILED", "Příkaz selhal"), e.what());
    }
}

void TfrmSecurityMng4::ProcessCommand(TPrcResponse& r) {
    const std::string name = SecMngAnswerName(r.Event);
    if (name == "objectFullName") {
        // The answer carries no user, so it is taken to belong to the front of the queue. This
        // holds because NextFullName keeps just one request under way and leaves its user at the
        // front until now. The queue may be empty if it was cleared meanwhile.
        if (!FullNameQueue.empty()) {
            FullNameQueue.front()->ObjectName = r.Params;
            if (QTreeWidgetItem* row = UsersRowOf(FullNameQueue.front())) ShowUsersRow(row);
            FullNameQueue.pop_front();
        }
        // Must be reset before the queued call runs, or NextFullName would leave at once and the
        // remaining names would not be fetched.
        fetchingName_ = false;
        QMetaObject::invokeMethod(this, [this] { NextFullName(); }, Qt::QueuedConnection);
        return;
    }
    if (name == "commandFail") {
        // A refused save keeps the window open; only a close request that
        // failed is given up.
        CloseRequested = false;
        Reloading = false;
        // A reference, not a copy: Refresh below overwrites lastCommand_ through SendSecurity, so
        // the message has to be built before that call.
        const std::string& command = lastCommand_;
        if (r.Params.find("insert/write access to TABLE USERS") != std::string::npos) {
            EmptyAll();
            Message(mtInformation, "Aktualizace práv v databázi selhala.\r\nPoužijte databázový účet SYSDBA.",
                    command + " selhal\r\n" + r.Params);
            acRefresh->setData(1);
            Refresh();
            return;
        }
        Message(mtError, "Příkaz " + command + " selhal", r.Params);
        return;
    }
    Message(mtInformation, r.Params.empty() ? r.Event : r.Params);
}

// Sends at most one request per call, since setting fetchingName_ ends the loop. Users whose link
// was removed while waiting are dropped, and without a connection the whole queue is emptied. With
// links 0, 15, 20 the first is skipped, 15 is requested, and 20 waits for the answer.
void TfrmSecurityMng4::NextFullName() {
    while (!fetchingName_ && !FullNameQueue.empty()) {
        TScUser* user = FullNameQueue.front();
        if (user->ObjectId == 0 || !Connection) {
            FullNameQueue.pop_front();
            continue;
        }
        fetchingName_ = true;
        SendCommand("getObjectFullName", "key=" + std::to_string(SolId) + "," + std::to_string(user->ObjectId));
    }
}

// Resets RefreshGrid first, so that DropReloadedEntries runs as for a full load.
// LoadSecurityDocument calls EmptyForLoad directly to keep the scope that was requested.
void TfrmSecurityMng4::EmptyAll() {
    RefreshGrid = -1;
    EmptyForLoad();
}

void TfrmSecurityMng4::EmptyForLoad() {
    // Goes before Users.clear(), because the queue points to the objects that are destroyed there.
    FullNameQueue.clear();
    fetchingName_ = false;
    Users.clear();
    Groups.clear();
    DropReloadedEntries();
    // The rows hold addresses of users and groups that no longer exist and must not be used
    // between the clearing of the lists and this line. undefinedRow_ is deleted along with them,
    // hence the reset.
    vstUsers->clear();
    undefinedRow_ = nullptr;
    for (int k = 0; k < 6; ++k) {
        grids_[k]->clear();
        // Back to the fixed columns; the group columns belong to the old Groups and are forgotten
        // with columnGroups_.
        grids_[k]->setColumnCount(FixedColumns(static_cast<TSecurityTableType>(k)));
        columnGroups_[k].clear();
    }
    apmSolutions->clear();
}

void TfrmSecurityMng4::LoadSecurityDocument(const std::string& bytes) {
    Modified = false;
    // Here the document is the answer to a save made while closing, so it is not read. Modified is
    // already false and closing_ is set, so DoClose asks nothing.
    if (CloseRequested) {
        closing_ = true;
        Close();
        return;
    }
    // Parsed before anything is emptied: if this throws, the lists on screen stay as they are.
    const XmlDocument doc = XmlDocument::LoadMemory(bytes, "security");
    EmptyForLoad();
    // Only now, after EmptyForLoad, which still needs the scope of the request being answered.
    RefreshGrid = -1;
    RefreshRequest = {};
    const std::string solText = ReadSecurityParam(doc, "sol_id");
    // Compared as text, with an empty parameter standing for 0. With SolId 7, "7" is accepted
    // while "5" or an empty value is refused.
    if (std::to_string(SolId) != (solText.empty() ? "0" : solText)) {
        // An answer for another solution is not shown: the lists stay empty.
        Reloading = false;
        Classes.clear(), Properties.clear(), Relations.clear(), Templates.clear(), Solutions.clear(), Objects.clear();
        Message(mtError, LangConst("MSG_SECURITY_OTHER_SOLUTION", "Odpověď serveru patří jinému řešení."),
                "sol_id=" + solText + ", SOL_ID=" + std::to_string(SolId));
        UpdateActions();
        return;
    }
    ReadSecurityUsers(doc, Users, Groups);
    if (!Users.empty() || !Groups.empty()) {
        // Sorted before the rebuild, because rows are added in list order.
        SortUsersAndGroups();
        RebuildUsers();
        for (auto& user : Users)
            if (user->ObjectId != 0) FullNameQueue.push_back(user.get());
        QMetaObject::invokeMethod(this, [this] { NextFullName(); }, Qt::QueuedConnection);
    }
    aopUsers->setEnabled(true);
    ReadEntries(doc);
    for (int k = 0; k < 6; ++k) {
        const auto kind = static_cast<TSecurityTableType>(k);
        // A page without entries is disabled and not built; it stays as EmptyForLoad left it.
        pages_[k]->setEnabled(EntryCount(kind) > 0);
        if (EntryCount(kind) > 0) BuildPage(kind);
    }
    RebuildSolutionsMenu();
    aopMain->setEnabled(aopUsers->isEnabled());
    Reloading = false;
    UpdateActions();
}

void TfrmSecurityMng4::SortUsersAndGroups() {
    SecMngSortByName(Users);
    SecMngSortByName(Groups);
}

// ------------------------------------------------------------------ users page

QTreeWidgetItem* TfrmSecurityMng4::AddUsersRow(QTreeWidgetItem* parent, TScUser* item, int kind) {
    // Without a parent the row becomes a top-level one. The row does not own the item. Users can
    // only be dragged, while groups and the undefined row only accept drops, which keeps the tree
    // two levels deep.
    auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vstUsers);
    row->setData(0, kUsersKindRole, kind);
    row->setData(0, kUsersItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (kind == kUsersRowUser) flags |= Qt::ItemIsDragEnabled;
    else flags |= Qt::ItemIsDropEnabled;
    row->setFlags(flags);
    ShowUsersRow(row);
    return row;
}

// Repaints one row from its object. Call it after every change to a TScUser, as the row holds
// copies of the texts and does not follow the object.
void TfrmSecurityMng4::ShowUsersRow(QTreeWidgetItem* row) {
    const TScUser* item = UsersRowItem(row);
    const int kind = UsersRowKind(row);
    if (!item) {
        row->setText(0, QString::fromStdString(LangConst("STR_USER_NOTRANKED", "[undefined]")));
        return;
    }
    row->setText(0, QString::fromStdString(item->UserName));
    // The administrator icon comes before the choice between group and user.
    const int image = item->IsAdmin == 1 ? aiSystemAccount : kind == kUsersRowGroup ? aiGroup : aiUser;
    row->setIcon(0, frmDM().ilActions.Image(image));
    row->setText(1, QString::fromStdString(item->FullName));
    if (kind == kUsersRowUser) {
        row->setText(3, QString::fromStdString(SecurityRoleName(item->Role)));
        row->setText(4, QString::fromStdString(item->ObjectName));
        row->setText(5, item->UI == 1 ? QStringLiteral("Nabídky") : item->UI == 2 ? QStringLiteral("Záložky") : QString());
    }
    row->setText(kUsersStateColumn, QString::fromStdString(UsersStateText(*item, kind == kUsersRowGroup)));
    // The first match wins: any pending edit is green, then a user missing from the database is
    // red, and one without access to it is grey. A new user with Exists 0 is therefore green.
    QColor colour = vstUsers->palette().color(QPalette::Text);
    if (item->State != 0) colour = QColor(0, 128, 0);
    else if (kind == kUsersRowUser && item->Exists == 0) colour = Qt::red;
    else if (kind == kUsersRowUser && item->Exists == 2) colour = Qt::gray;
    for (int c = 0; c < vstUsers->columnCount(); ++c) {
        row->setForeground(c, colour);
        QFont font = row->font(c);
        // A deleted item is struck out except in the linked record column. Setting the flag both
        // ways removes the line again when State changes.
        font.setStrikeOut(item->State == 3 && c != 4);
        row->setFont(c, font);
    }
}

// Searches groups and their direct members, which is as deep as the tree goes.
QTreeWidgetItem* TfrmSecurityMng4::UsersRowOf(const TScUser* item) const {
    for (int i = 0; i < vstUsers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = vstUsers->topLevelItem(i);
        // Without the check of item, a null argument would match the undefined row, whose stored
        // item is null.
        if (UsersRowItem(top) == item && item) return top;
        for (int j = 0; j < top->childCount(); ++j)
            if (UsersRowItem(top->child(j)) == item) return top->child(j);
    }
    return nullptr;
}

void TfrmSecurityMng4::RebuildUsers() {
    vstUsers->clear();
    undefinedRow_ = nullptr;
    // Groups go first, because each user looks for its parent by name among the top-level rows. A
    // user whose GroupName matches none of them goes under the undefined row, which is created
    // only when the first such user turns up.
    for (auto& group : Groups) AddUsersRow(nullptr, group.get(), kUsersRowGroup);
    for (auto& user : Users) {
        QTreeWidgetItem* parent = nullptr;
        for (int i = 0; i < vstUsers->topLevelItemCount() && !parent; ++i) {
            QTreeWidgetItem* top = vstUsers->topLevelItem(i);
            if (UsersRowItem(top) && UsersRowItem(top)->UserName == user->GroupName) parent = top;
        }
        if (!parent) {
            if (!undefinedRow_) undefinedRow_ = AddUsersRow(nullptr, nullptr, kUsersRowUndefined);
            parent = undefinedRow_;
        }
        AddUsersRow(parent, user.get(), kUsersRowUser);
    }
    if (undefinedRow_) {  // sorts last
        vstUsers->takeTopLevelItem(vstUsers->indexOfTopLevelItem(undefinedRow_));
        vstUsers->addTopLevelItem(undefinedRow_);
    }
    // Done last, since a row taken out and added again loses its expanded state.
    vstUsers->expandAll();
}

// Returns null both for no row (kind -2) and for the undefined row (kind -1), so callers that
// treat these differently must look at kind.
TScUser* TfrmSecurityMng4::FocusedUsersItem(int* kind) const {
    QTreeWidgetItem* row = vstUsers->currentItem();
    if (kind) *kind = row ? UsersRowKind(row) : -2;
    return UsersRowItem(row);
}

void TfrmSecurityMng4::MarkModified() {
    Modified = true;
    UpdateActions();
}

TSecurityTableType TfrmSecurityMng4::ActiveKind(bool& onRights) const {
    QWidget* page = aopMain->currentWidget();
    for (int k = 0; k < 6; ++k)
        if (pages_[k] == page) {
            onRights = true;
            return static_cast<TSecurityTableType>(k);
        }
    // Class is only a filler here; callers have to check onRights before using the result.
    onRights = false;
    return TSecurityTableType::Class;
}

void TfrmSecurityMng4::UpdateActions() {
    const bool connected = Connection != nullptr;
    const bool onUsers = connected && aopMain->currentWidget() == aopUsers;
    int kind = -2;
    FocusedUsersItem(&kind);
    // The undefined row counts as a group, so editing and deleting stay enabled on it and the
    // handlers explain why it cannot be done. With no current row kind is -2 and these actions are
    // off.
    const bool onGroup = kind == kUsersRowGroup || kind == kUsersRowUndefined;
    acAddGroup->setEnabled(onUsers);
    acAddUser->setEnabled(onUsers);
    acDelGroup->setEnabled(onUsers && onGroup && vstUsers->currentItem());
    acEditGroup->setEnabled(onUsers && onGroup && vstUsers->currentItem());
    acDelUser->setEnabled(onUsers && kind == kUsersRowUser);
    acEditUser->setEnabled(onUsers && kind == kUsersRowUser);
    acPostHidden->setEnabled(connected && Modified);
    acRefresh->setEnabled(connected);
    btnSelSol->setEnabled(connected);
}

void TfrmSecurityMng4::AddGroup() {
    auto group = std::make_unique<TScUser>();
    group->State = 2;
    group->IsGroup = 1;
    group->MissingIsGroup = false;
    // On a cancel the unique_ptr frees the new group, and neither the list nor the tree has seen
    // it.
    if (!EditSecurityGroup(*group, Users, Groups, RunDialog, this)) return;
    // Taken before the move, which leaves group empty.
    TScUser* item = group.get();
    Groups.push_back(std::move(group));
    SecMngSortByName(Groups);
    QTreeWidgetItem* row = AddUsersRow(nullptr, item, kUsersRowGroup);
    if (undefinedRow_) {
        vstUsers->takeTopLevelItem(vstUsers->indexOfTopLevelItem(row));
        // The index is looked up after the row has been taken out. With A, B, undefined, new, the
        // new row leaves position 3 and goes in at 2, so undefined stays last.
        vstUsers->insertTopLevelItem(vstUsers->indexOfTopLevelItem(undefinedRow_), row);
    }
    RebuildGroupColumns();
    MarkModified();
}

void TfrmSecurityMng4::EditGroup() {
    int kind = -2;
    TScUser* group = FocusedUsersItem(&kind);
    if (kind == kUsersRowUndefined) {
        Message(mtInformation,
                "Skupina <nezařazeno> je needitovatelná,\\n přesuňte uživatele pomocí myši do skutečných skupin.");
        return;
    }
    if (kind != kUsersRowGroup || !group) return;
    QTreeWidgetItem* row = vstUsers->currentItem();
    if (!EditSecurityGroup(*group, Users, Groups, RunDialog, this)) return;
    // A new group stays 2 however often it is edited, as the server does not know it yet.
    if (group->State != 2) group->State = 1;
    for (int i = 0; i < row->childCount(); ++i) {
        TScUser* member = UsersRowItem(row->child(i));
        // All members under one row share its group name, so a first member that already matches
        // means the name was not changed and no member needs updating.
        if (member->GroupName == group->UserName) break;
        member->GroupName = group->UserName;
        member->MissingGroupName = false;
        // Only untouched members become changed; new and deleted ones keep their State.
        if (member->State == 0) member->State = 1;
        ShowUsersRow(row->child(i));
    }
    ShowUsersRow(row);
    MarkModified();
}

// Rights are matched by group name, not by pointer. erase returns the next position, so the
// iterator is advanced only when nothing was removed.
void TfrmSecurityMng4::RemoveGroupRights(const std::string& group) {
    for (TSecRightsTable& table : Rights)
        for (auto it = table.begin(); it != table.end();)
            it = it->second->UserName == group ? table.erase(it) : std::next(it);
}

void TfrmSecurityMng4::DeleteGroup() {
    int kind = -2;
    TScUser* group = FocusedUsersItem(&kind);
    QTreeWidgetItem* row = vstUsers->currentItem();
    if (!row) return;
    // Members marked as deleted still have their rows and therefore still block the deletion.
    if (row->childCount() > 0) {
        Message(mtInformation, LangConst("MSG_GROUP_NOTDELETE_NOTEMPTY", "Skupinu s uživateli nelze smazat."));
        return;
    }
    if (kind == kUsersRowUndefined || !group) {
        Message(mtInformation, LangConst("MSG_GROUP_NOTDELETE", "Tuto skupinu nelze smazat."));
        return;
    }
    if (group->SystemFlag != 0) {
        Message(mtInformation, LangConst("MSG_SYSGROUP_NOTDELETE", "Systémovou skupinu nelze smazat."));
        return;
    }
    if (Message(mtQuestion, LangConst("STR_DELETE_GROUP", "Smazat skupinu?")) != IDYES) return;
    // Runs while group still exists, because the new-group branch below destroys the object whose
    // name is passed by reference.
    RemoveGroupRights(group->UserName);
    if (group->State == 2) {
        // The row goes before the object it points to. A group that was never saved simply
        // disappears, while a known one stays in Groups with State 3, so the next Post still
        // passes it on.
        delete row;
        Groups.erase(std::find_if(Groups.begin(), Groups.end(), [group](const auto& g) { return g.get() == group; }));
    } else {
        group->State = 3;
        ShowUsersRow(row);
    }
    RebuildGroupColumns();
    MarkModified();
}

// Id 0 stands for no link and skips the duplicate check, so any number of users can be without a
// record. For other ids one record belongs to at most one user, and on a refusal user is left
// unchanged.
bool TfrmSecurityMng4::LinkUserObject(TScUser& user, int objectId, const std::string& objectName) {
    if (objectId != 0)
        for (const auto& other : Users)
            if (other->ObjectId == objectId) {
                Message(mtInformation, LangConst("STR_USER_OBJECT_USED", "Tento záznam je již přiřazen uživateli."));
                return false;
            }
    user.ObjectId = objectId;
    user.ObjectName = objectName;
    user.MissingObjectId = false;
    if (user.State != 2) user.State = 1;
    return true;
}

// PickObject, when set, takes the place of the popup at the cursor. id and name are written only
// on success, so a caller's values survive a cancel or a record already in use.
bool TfrmSecurityMng4::ChooseUserObject(int& id, std::string& name) {
    TObjectData data;
    if (PickObject ? !PickObject(data) : !SelectObjectKey(Connection, QCursor::pos(), data, {}, {}, {})) return false;
    const int chosen = static_cast<int>(data.Key.ID);
    for (const auto& other : Users)
        if (other->ObjectId != 0 && other->ObjectId == chosen) {
            Message(mtInformation, LangConst("STR_USER_OBJECT_USED", "Tento záznam je již přiřazen uživateli."));
            return false;
        }
    id = chosen;
    name = data.Name;
    return true;
}

void TfrmSecurityMng4::AddUser() {
    auto user = std::make_unique<TScUser>();
    user->State = 2;
    user->IsGroup = 0;
    user->MissingIsGroup = false;
    // Exists 1 is the one value among 0 to 3 that has no warning text or colour.
    user->Exists = 1;
    int kind = -2;
    TScUser* focused = FocusedUsersItem(&kind);
    // Proposes a group from the focus: a group gives its own name, a user the name of its group.
    // With no focus or on the undefined row the first top-level group is taken; if there is none,
    // the name stays empty.
    if (kind == kUsersRowGroup && focused) user->GroupName = focused->UserName;
    else if (kind == kUsersRowUser && focused) user->GroupName = focused->GroupName;
    else if (vstUsers->topLevelItemCount() > 0 && UsersRowItem(vstUsers->topLevelItem(0)))
        user->GroupName = UsersRowItem(vstUsers->topLevelItem(0))->UserName;
    const auto choose = [this](int& id, std::string& name) { return ChooseUserObject(id, name); };
    if (!EditSecurityUser(*user, Users, Groups, true, choose, RunDialog, this)) return;
    TScUser* item = user.get();
    Users.push_back(std::move(user));
    SecMngSortByName(Users);
    QTreeWidgetItem* parent = nullptr;
    for (int i = 0; i < vstUsers->topLevelItemCount() && !parent; ++i)
        if (UsersRowItem(vstUsers->topLevelItem(i)) &&
            UsersRowItem(vstUsers->topLevelItem(i))->UserName == item->GroupName)
            parent = vstUsers->topLevelItem(i);
    if (!parent) {
        if (!undefinedRow_) undefinedRow_ = AddUsersRow(nullptr, nullptr, kUsersRowUndefined);
        parent = undefinedRow_;
    }
    AddUsersRow(parent, item, kUsersRowUser);
    parent->setExpanded(true);
    // The queue receives the raw pointer only now that Users owns the object.
    if (item->ObjectId != 0) {
        FullNameQueue.push_back(item);
        QMetaObject::invokeMethod(this, [this] { NextFullName(); }, Qt::QueuedConnection);
    }
    MarkModified();
}

void TfrmSecurityMng4::EditUser() {
    int kind = -2;
    TScUser* user = FocusedUsersItem(&kind);
    if (kind != kUsersRowUser || !user) return;
    // Copied beforehand, because the dialog edits the user in place and the old name would be
    // gone.
    const std::string oldGroup = user->GroupName;
    const auto choose = [this](int& id, std::string& name) { return ChooseUserObject(id, name); };
    if (!EditSecurityUser(*user, Users, Groups, true, choose, RunDialog, this)) return;
    if (user->State != 2) user->State = 1;
    QTreeWidgetItem* row = vstUsers->currentItem();
    if (user->GroupName != oldGroup) {
        TScUser* target = nullptr;
        for (auto& group : Groups)
            if (group->UserName == user->GroupName) target = group.get();
        // The row moves only if the new group has a row; otherwise it stays under its old parent.
        // removeChild does not delete the row, and addChild takes it over.
        if (QTreeWidgetItem* parent = target ? UsersRowOf(target) : nullptr) {
            row->parent()->removeChild(row);
            parent->addChild(row);
            parent->setExpanded(true);
        }
    }
    ShowUsersRow(row);
    MarkModified();
}

void TfrmSecurityMng4::DeleteUser() {
    int kind = -2;
    TScUser* user = FocusedUsersItem(&kind);
    if (kind != kUsersRowUser || !user) return;
    if (user->SystemFlag != 0) {
        Message(mtInformation, LangConst("MSG_SYSUSER_NOTDELETE", "Systémového uživatele nelze smazat."));
        return;
    }
    if (Message(mtQuestion, LangConst("STR_DELETE_USER", "Smazat uživatele?")) != IDYES) return;
    QTreeWidgetItem* row = vstUsers->currentItem();
    if (user->State == 2) {
        // A user that was never saved is removed for good, so its queue entries and its row go
        // first. Otherwise NextFullName or a repaint would read a destroyed object.
        FullNameQueue.erase(std::remove(FullNameQueue.begin(), FullNameQueue.end(), user), FullNameQueue.end());
        delete row;
        Users.erase(std::find_if(Users.begin(), Users.end(), [user](const auto& u) { return u.get() == user; }));
    } else {
        // A user known to the server stays in Users, marked, until the answer to the next save
        // refills the lists.
        user->State = 3;
        ShowUsersRow(row);
    }
    MarkModified();
}

// A null group means the undefined row, and the user then gets an empty group name. If that row
// does not exist, nothing happens.
void TfrmSecurityMng4::MoveUserToGroup(TScUser* user, TScUser* group) {
    QTreeWidgetItem* row = UsersRowOf(user);
    QTreeWidgetItem* target = group ? UsersRowOf(group) : undefinedRow_;
    // Dropping a user on its present group ends here, so it does not mark the form as modified.
    if (!row || !target || row->parent() == target) return;
    user->GroupName = group ? group->UserName : std::string();
    user->MissingGroupName = false;
    // New users stay new and deleted ones stay deleted; only an untouched user becomes changed.
    if (user->State == 0) user->State = 1;
    row->parent()->removeChild(row);
    target->addChild(row);
    target->setExpanded(true);
    vstUsers->scrollToItem(row);
    ShowUsersRow(row);
    MarkModified();
}

}  // namespace kx
