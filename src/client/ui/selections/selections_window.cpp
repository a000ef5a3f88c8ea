/*
 * Joins a tree of stored selections on the left with the base form's object list on the right, and
 * keeps the two in step with the server. Choosing, saving or dropping a selection reaches the
 * window through callbacks given to the tree, while server replies arrive by stream name in
 * ProcessStream. OperationMode says how the next loaded selection meets the rows already listed,
 * and TimerTag says what the shared timer does on its next tick. The actions must be created
 * before the panels and menus that show them, and the texts are set after all of these exist.
 */
#include "client/ui/selections/selections_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/open_databases.h"
#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/pickers/selections_tree.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

TfrmSelections4::TfrmSelections4(QWidget* parent) : TObjectsListForm(parent) {
    setObjectName("frmSelections4");
    // Held in a member so that the wizard can be replaced; GroupActionExecute treats an empty one
    // like a cancelled wizard.
    RunGroupActions = [](TConnectionRec* connection, const std::vector<TObjectData*>& rows, uint8_t tag) {
        return ShowGroupActions(connection, rows, tag);
    };
    // The order matters: CreateLeft puts these actions on its tool bar and menu, and
    // CreateGroupActions hangs the menus made here on its buttons.
    CreateSelectionActions();
    CreateLeft();
    CreateDetail();
    CreateGroupActions();
    CreateOutputActions();
    connect(&Timer, &QTimer::timeout, this, [this] { TimerFired(); });
    connect(vstObjects->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateSelectionActions(); });
    ShowSelection(nullptr, nullptr);
    // The actions and menus were created without captions, so this first call is what gives them
    // their texts.
    AfterLanguageChange();
    AfterOptionsChange();
    resize(860, 520);
}

TfrmSelections4::~TfrmSelections4() {
    BeginDestroy();
    StopTimers();
    // Calls the root form's version by name and so bypasses the overrides in between, including
    // this class's own, which would reach into the tree and the security list during destruction.
    if (Connection) TQVC_Form::SetConnection(nullptr);
}

std::string TfrmSelections4::TitleText() const { return LangConst("AC_SELECTIONS", "Výběry"); }

void TfrmSelections4::GetDesktopProperties(StringList& paths, bool& isVisible) {
    for (const char* path : {"pnlLeft.Width", "pPreview.Width", "LastSelectionPath"}) paths.push_back(path);
    isVisible = true;
}

// This and the setter below accept a missing tree, since Tree is unset until CreateLeft has built
// it.
QString TfrmSelections4::GetLastSelectionPath() const {
    return Tree ? QString::fromStdString(Tree->LastPath) : QString();
}

void TfrmSelections4::SetLastSelectionPath(const QString& path) {
    if (Tree) Tree->LastPath = path.toStdString();
}

void TfrmSelections4::CreateLeft() {
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("splMain");
    pnlLeft = new QWidget(split);
    pnlLeft->setObjectName("pnlLeft");
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(pnlLeft);
    bar->setObjectName("ToolBar2");
    for (QAction* a : {actEditSelection, actDeleteSelection, actAddSelection}) bar->addAction(a);
    bar->addSeparator();
    bar->addAction(actDuplicateSelection);
    bar->addAction(actRefreshSelections);
    left->addWidget(bar);
    pTemplates = new QWidget(pnlLeft);
    pTemplates->setObjectName("pTemplates");
    auto* templates = new QVBoxLayout(pTemplates);
    templates->setContentsMargins(0, 0, 0, 0);
    left->addWidget(pTemplates, 1);
    ppmSelections = new QMenu(this);
    ppmSelections->setObjectName("ppmSelections");
    for (QAction* a : {actAddSelection, actEditSelection, actDeleteSelection, actDuplicateSelection})
        ppmSelections->addAction(a);
    ppmSelections->addSeparator();
    ppmSelections->addAction(actRefreshSelections);
    // The tree's way back into the window: a drop opens the menu of set operations, a save is
    // reported, the listed objects are collected for storing, a loaded selection is shown, and the
    // window is told before a load begins.
    Tree = new TfrmSelsTree(
        this, ppmSelections,
        [this](QTreeWidget*, QObject*, QTreeWidgetItem* target, QTreeWidgetItem*, QPoint at) {
            SelectionDropped(target, at);
        },
        [this](TfrmSelsTree&) { SelectionSaved(); },
        [this](TfrmSelsTree&, TSelection& s, std::string* stream) { CollectSelectionData(s, stream); },
        [this](TfrmSelsTree&, const TSelection* s, const std::string* stream) { ShowSelection(s, stream); },
        [this](TfrmSelsTree&) { BeforeSelectionLoad(); }, pTemplates);
    templates->addWidget(Tree);
    connect(Tree->vstSelections, &QTreeWidget::currentItemChanged, this, [this] { UpdateSelectionActions(); });
    // The base form's right side goes beside the tree.
    split->addWidget(pnlLeft);
    // Adding the left panel first fixes the indexes: 0 is the tree and 1 the object list, so the
    // stretch factor below gives extra width to the list.
    split->addWidget(pnlRight);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 620});
    // The cast relies on the base form having a vertical box layout. The splitter goes in at the
    // top and takes the spare height.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, split, 1);
    tvwSecurity = new QTreeWidget(this);
    tvwSecurity->setObjectName("tvwSecurity");
    tvwSecurity->hide();
}

void TfrmSelections4::CreateSelectionActions() {
    actAddSelection = MakeAction("actAddSelection", {});
    actEditSelection = MakeAction("actEditSelection", {});
    actDeleteSelection = MakeAction("actDeleteSelection", {});
    actDuplicateSelection = MakeAction("actDuplicateSelection", {});
    actRefreshSelections = MakeAction("actRefreshSelections", {});
    actUpdateChanges = MakeAction("actUpdateChanges", {}, "Ctrl+S");
    connect(actAddSelection, &QAction::triggered, this, [this] { AddSelectionExecute(); });
    connect(actEditSelection, &QAction::triggered, this, [this] { Tree->LoadSelectionItems(); });
    connect(actDeleteSelection, &QAction::triggered, this, [this] { Tree->DeleteSelection(); });
    connect(actDuplicateSelection, &QAction::triggered, this, [this] { DuplicateSelectionExecute(); });
    connect(actRefreshSelections, &QAction::triggered, this, [this] { RefreshSelectionsExecute(); });
    connect(actUpdateChanges, &QAction::triggered, this, [this] {
        // The shortcut does nothing while there is no connection or no change to store.
        if (Connection && IsModified()) Tree->UploadSelection(Tree->Current);
    });
    const char* names[4] = {"actUnionSelections", "actIntersectSelections", "actNotIntersectSelections",
                            "actDifferentSelections"};
    ppmMathFunctions = new QMenu(this);
    ppmMathFunctions->setObjectName("ppmMathFunctions");
    pumSelections = new QMenu(this);
    pumSelections->setObjectName("pumSelections");
    for (int i = 0; i < 4; ++i) {
        SetActions[i] = MakeAction(names[i], {});
        // Tags run from 1 for actUnionSelections to 4 for actDifferentSelections, and
        // MatOperationWithSelections stores the tag as OperationMode. Reordering the names would
        // change which operation each action performs.
        connect(SetActions[i], &QAction::triggered, this, [this, i] { MatOperationWithSelections(i + 1); });
        ppmMathFunctions->addAction(SetActions[i]);
        pumSelections->addAction(SetActions[i]);
    }
    ppmSelectionList = new QMenu(this);
    ppmSelectionList->setObjectName("ppmSelectionList");
}

void TfrmSelections4::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again would otherwise empty the security list and request it
    // once more.
    if (connection == Connection) return;
    TObjectsListForm::SetConnection(connection);
    Tree->SetConnection(Connection);
    // The reading methods add to the list without clearing it, so entries of the former connection
    // have to go first. The two replies come back through ProcessStream.
    tvwSecurity->clear();
    if (Connection) {
        SendCommand("getSecurityGroups", {});
        SendCommand("getAvailableUsers", {});
    }
    UpdateSelectionActions();
}

void TfrmSelections4::AfterLanguageChange() {
    TObjectsListForm::AfterLanguageChange();
    TranslateSelections();
    // Runs after TranslateSelections because it copies the captions of SetActions into the list
    // menu's submenus.
    TranslateGroupActions();
    TranslateOutput();
    NameToolButtons();
    if (Tree && Connection) Tree->LoadSelectionList();
}

void TfrmSelections4::AfterOptionsChange() { Tree->ApplyOptions(); }

void TfrmSelections4::ProcessStream(TPrcResponse& response) {
    // Whatever follows the first space is cut off, so "securityGroups 5" is handled as
    // "securityGroups". Without a space, find gives npos and substr keeps the whole name.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (SameTextAscii(name, "DeletedObjectsBinary")) ApplyDeletedKeys(response.Stream);
    else if (SameTextAscii(name, "securityGroups")) ReadSecurityGroups(response.Stream);
    else if (SameTextAscii(name, "availableUsers")) ReadAvailableUsers(response.Stream);
    else TObjectsListForm::ProcessStream(response);
}

// Returns copies of the fields, so the result stays valid when the rows change afterwards.
std::optional<TFocusedObjectRow> TfrmSelections4::FocusedObjectRow() const {
    const long row = FocusedRow();
    if (row < 0) return std::nullopt;
    const TObjectData& data = Rows[size_t(row)].Data;
    TFocusedObjectRow focused;
    focused.Key = data.Key;
    focused.ClassKey = data.ClassKey;
    focused.IconKey = data.IconKey;
    focused.Name = data.Name;
    return focused;
}

void TfrmSelections4::ObjectsLoaded(uint8_t mode) {
    // Replacing the rows shows a selection as it is stored; any other mode has combined it with
    // the listed rows, and that result is not saved yet.
    SetModified(mode != ooReplace);
    if (Rows.Empty()) return;
    // A focus that survived the load is kept; otherwise the first row gets it.
    if (mode == ooReplace && FocusedRow() < 0 && vstObjects->GetFirst()) FocusRow(size_t(vstObjects->GetFirst()->Data));
    // Tag 2 makes the next tick ask which objects have been deleted. An empty list has returned
    // above and asks nothing.
    TimerTag = 2;
    Timer.start();
}

bool TfrmSelections4::UndeleteEnabled() const {
    // Follows the rows: a deleted one among the selected rows or the focused one.
    std::vector<size_t> rows = SelectedRows();
    // The focused row need not be selected, so it is added to the check; a row counted twice does
    // no harm.
    if (FocusedRow() >= 0) rows.push_back(size_t(FocusedRow()));
    for (size_t row : rows)
        if (Rows[row].Data.StateFlag == 1) return Connection != nullptr;
    return false;
}

void TfrmSelections4::RefreshDetails() {
    std::string params;
    if (!Tree->IsStored(Tree->Current) || Rows.Empty() || !Tree->GetSelectionParams(Tree->Current, params)) return;
    // Without this, a mode left from an earlier set operation would combine the reloaded selection
    // with the rows instead of replacing them.
    OperationMode = ooReplace;
    SendCommand("getSelectionItem", params);
}

void TfrmSelections4::TimerFired() {
    Timer.stop();
    if (TimerTag == 2) {
        if (!Connection || !OpenDatabase) {
            // The tag stays at 2, so the question is put again at each tick until both the
            // connection and the database are there.
            Timer.start();
            return;
        }
        TimerTag = 0;
        // From version 4 on, the request is limited by the solution's id, such as "SOL_ID=7";
        // older databases get no parameters.
        SendCommand("getDeletedObjectsBinary", GetDbVersion() >= 4 ? "SOL_ID=" + std::to_string(GetSolId()) : "");
    } else if (TimerTag == 0 && OnRefreshConnection) {
        // Reached with tag 0 alone. Tag 1, which GroupActionExecute sets, matches neither branch,
        // so a tick that falls after a group action just stops the timer.
        OnRefreshConnection(Connection);
    }
}

void TfrmSelections4::ApplyDeletedKeys(const std::string& keys) {
    // When no row is affected, the selection must not be marked as modified, or the user would be
    // asked to save for nothing.
    if (Rows.ApplyDeletedKeys(keys).empty()) return;
    RepaintRows();
    SetModified(true);
    UpdateActions();
}

void TfrmSelections4::GroupActionExecute(int tag) {
    if (Rows.Empty()) return;
    // Tag 0 takes all rows whatever is selected; the other tags take the selected rows if there
    // are at least two.
    const std::vector<size_t> taken = TakenRows(tag == 0);
    // The wizard works on copies: replies that come during its modal loop may change the rows.
    std::vector<TObjectData> copies;
    for (size_t i : taken) copies.push_back(Rows[i].Data);
    // The pointers are gathered in a second pass, once copies has its final size: growing the
    // vector would move its elements and leave earlier pointers dangling.
    std::vector<TObjectData*> set;
    for (TObjectData& copy : copies) set.push_back(&copy);
    if (!RunGroupActions || !RunGroupActions(Connection, set, static_cast<uint8_t>(tag))) return;
    // Results go back by key and not by index, since rows may have moved in the meantime; an
    // object no longer listed is passed over.
    for (const TObjectData& copy : copies)
        if (const long at = Rows.FindObjectRow(copy.Key); at >= 0) Rows[size_t(at)].Data = copy;
    ShowRows();
    TimerTag = 1;
    if (Tree->Current && Tree->IsSelectionNode(Tree->Current)) {
        // Marks the selection as changed before the upload, so the wizard's results are stored
        // without a separate save. With a folder or nothing current there is no selection to store
        // into.
        Tree->Modified = true;
        Tree->UploadSelection(Tree->Current);
    }
}

void TfrmSelections4::closeEvent(QCloseEvent* event) {
    // A refusal here keeps the window open with its timers and connection untouched, which is why
    // the question comes before any teardown.
    if (Tree && !Tree->ConfirmSaveChanges(Tree->Current)) {
        event->ignore();
        return;
    }
    // Stopped before the tree loses its connection, so that no tick can send a command while the
    // window is closing.
    StopTimers();
    if (Tree) Tree->SetConnection(nullptr);
    TObjectsListForm::closeEvent(event);
}

}  // namespace kx
