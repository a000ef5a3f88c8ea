/*
 * Shows the rows of a TObjectRows in a tree beside a preview, and carries out the commands on
 * them. Each tree node stores only the index of its row, so after rows are added, erased or hidden
 * ShowRows must rebuild the nodes before anything is focused. Server replies come in through
 * ProcessStream, which either merges a document of objects or clears deleted marks. Selection
 * changes refresh the actions, while focus changes also start a short timer that shows the
 * preview. Derived windows add their own tool buttons and title, and may take part through hooks
 * such as ObjectsLoaded and RowsChanged.
 */
#include "client/ui/selections/objects_list_form.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/open_databases.h"
#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/framework/preview_pane.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/records_mime_data.h"
#include "common/language/language_manager.h"
#include "common/text/format_text.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/vt_utils.h"

namespace kx {
namespace {

constexpr int kObjectListTag = 107;
constexpr int kTimerInterval = 50;

// The block's name before its first blank.
std::string BlockName(const std::string& name) { return name.substr(0, name.find(' ')); }

}  // namespace

TObjectsListForm::TObjectsListForm(QWidget* parent) : TQVC_Form(parent) {
    // Errors and object picking go through replaceable function members, so their dialogs can be
    // exchanged without touching the commands that use them.
    ErrorBox = [](const std::string& text, const std::string& caption, const std::string& detail) {
        MsgBox(text, caption, MB_ICONERROR, detail);
    };
    PickObject = [this](TObjectData& data) {
        return SelectObjectKey(Connection, QCursor::pos(), data, {}, {}, {});
    };
    // The handlers connected here use actions and menus that CreateActions makes, so nothing may
    // raise a selection event between the two calls.
    CreateList();
    CreateActions();
    for (QTimer* timer : {&Timer, &TimerPreview}) {
        timer->setInterval(kTimerInterval);
        timer->setSingleShot(false);
    }
    connect(&TimerPreview, &QTimer::timeout, this, [this] {
        // The timer repeats, so returning here while the pane is busy simply tries again 50 ms
        // later. It is stopped only once the preview can be shown.
        if (Preview && Preview->PaneBusy()) return;
        TimerPreview.stop();
        ShowFocusedPreview();
    });
}

TObjectsListForm::~TObjectsListForm() { StopTimers(); }

// Disconnecting as well as stopping keeps a timer that is started again during teardown from
// calling into a partly destroyed form. The preview connection is made only in the constructor, so
// this call is final.
void TObjectsListForm::StopTimers() {
    Timer.stop();
    TimerPreview.stop();
    Timer.disconnect();
    TimerPreview.disconnect();
}

std::string TObjectsListForm::GetHelpTopic(const std::string& topic) const {
    return topic.empty() ? "Selections.htm" : topic;
}

// Builds the tool bar, then the list and preview in a splitter, then the status bar, and wires the
// tree's callbacks to this form.
void TObjectsListForm::CreateList() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlRight = new QWidget(this);
    pnlRight->setObjectName("pnlRight");
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    AdvToolBar2 = new QToolBar(pnlRight);
    AdvToolBar2->setObjectName("AdvToolBar2");
    right->addWidget(AdvToolBar2);
    splPreview = new QSplitter(Qt::Horizontal, pnlRight);
    vstObjects = new TBookmarksTree(splPreview);
    vstObjects->setObjectName("vstObjects");
    // The same tag travels with dragged records, where AcceptsRecords uses it to recognise the
    // source.
    vstObjects->setProperty("Tag", kObjectListTag);
    vstObjects->AddColumn({}, 250);
    vstObjects->Header()->setVisible(true);
    vstObjects->Header()->OnHeaderDrawQueryElements = VTHeaderDrawQueryElements;
    vstObjects->Header()->OnAdvancedHeaderDraw = VTAdvancedHeaderDraw;
    vstObjects->setRootIsDecorated(false);
    vstObjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstObjects->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstObjects->setDragEnabled(true);
    vstObjects->setAcceptDrops(true);
    vstObjects->setContextMenuPolicy(Qt::CustomContextMenu);
    vstObjects->MakeDrag = [this] { return DragRecords(); };
    vstObjects->Accepts = [this](const TRecordsMimeData& records) { return AcceptsRecords(records); };
    vstObjects->Dropped = [this](const TRecordsMimeData& records) { DropObjects(records.Connection, records.Objects); };
    vstObjects->OnGetCellData = [this](PVirtualNode node, int column, int role) {
        return CellData(node, column, role);
    };
    vstObjects->OnSortChanged = [this] { ShowRows(); };
    vstObjects->OnSearchTextChanged = [this](const QString& text) {
        UpdateStatus(8, text.isEmpty() ? std::string() : LangConst("STR_SEARCHING", "Hledání") + " " + text.toStdString());
    };
    connect(vstObjects->Header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A click on the column already sorted reverses the order; a click on another one keeps
        // the direction. ShowRows then sorts again.
        if (column == vstObjects->SortColumn) vstObjects->SortDescending = !vstObjects->SortDescending;
        vstObjects->SortColumn = column;
        ShowRows();
    });
    connect(vstObjects->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    connect(vstObjects->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        UpdateActions();
        // Starting a running timer restarts its interval, so moving quickly through the list with
        // the arrow keys loads a preview only for the row where the focus rests.
        TimerPreview.start();
    });
    connect(vstObjects, &QAbstractItemView::doubleClicked, this, [this] {
        // The state is brought up to date first, so a double click obeys the same conditions as
        // the menu and does nothing on a deleted object.
        UpdateActions();
        if (actEditObject->isEnabled()) actEditObject->trigger();
    });
    connect(vstObjects, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        UpdateActions();
        pumList->popup(vstObjects->viewport()->mapToGlobal(at));
    });
    pPreview = new QWidget(splPreview);
    pPreview->setObjectName("pPreview");
    auto* previewLayout = new QVBoxLayout(pPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    Preview = MakePreviewPane(pPreview, true);
    // The pane can be null, which is why each use of Preview in this form is guarded.
    if (Preview) previewLayout->addWidget(Preview->PaneWidget());
    splPreview->setStretchFactor(0, 1);
    splPreview->setStretchFactor(1, 1);
    right->addWidget(splPreview, 1);
    layout->addWidget(pnlRight, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        // The middle panel takes the spare width: it carries messages and progress, and panel 2
        // the record count.
        StatusBar->addWidget(StatusPanels[i], i == 1 ? 1 : 0);
    }
    layout->addWidget(StatusBar);
}

QAction* TObjectsListForm::MakeAction(const char* name, const std::string& caption, const char* shortcut) {
    auto* action = new QAction(QString::fromStdString(caption), this);
    action->setObjectName(name);
    if (shortcut) {
        action->setShortcut(QKeySequence(shortcut));
        // The shortcut works only while the focus is inside this form, so several windows can use
        // the same keys without becoming ambiguous.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // Adding the action to the form itself lets its shortcut work even when no menu or button
    // shows it.
    addAction(action);
    return action;
}

// Buttons are appended, so the order of calls in a derived constructor is their order on the bar.
QToolButton* TObjectsListForm::ToolButton(QAction* action) {
    auto* button = new QToolButton(AdvToolBar2);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AdvToolBar2->addWidget(button);
    return button;
}

void TObjectsListForm::NameToolButtons() {
    // The mnemonic mark is removed so that it does not become part of the accessible name: "&Open"
    // becomes "Open".
    for (QToolButton* button : AdvToolBar2->findChildren<QToolButton*>())
        if (QAction* action = button->defaultAction()) button->setAccessibleName(action->text().remove('&'));
}

void TObjectsListForm::CreateActions() {
    actEditObject = MakeAction("actEditObject", {}, "Ctrl+Return");
    actGotoObject = MakeAction("actGotoObject", {});
    actDelObject = MakeAction("actDelObject", {}, "Ctrl+Del");
    acClearAll = MakeAction("acClearAll", {});
    acAddObject = MakeAction("acAddObject", {});
    actUndeleteObject = MakeAction("actUndeleteObject", {});
    actRefreshDetails = MakeAction("actRefreshDetails", {});
    connect(actEditObject, &QAction::triggered, this, [this] { EditObject(); });
    connect(actGotoObject, &QAction::triggered, this, [this] { GotoObject(); });
    connect(actDelObject, &QAction::triggered, this, [this] { DelObject(); });
    connect(acClearAll, &QAction::triggered, this, [this] { ClearAll(); });
    connect(acAddObject, &QAction::triggered, this, [this] { AddObjectExecute(); });
    connect(actUndeleteObject, &QAction::triggered, this, [this] { UndeleteObject(); });
    connect(actRefreshDetails, &QAction::triggered, this, [this] { RefreshDetails(); });
    pumList = new QMenu(this);
    pumList->setObjectName("pumList");
    for (QAction* a : {actEditObject, actUndeleteObject, actGotoObject, actDelObject, acClearAll}) pumList->addAction(a);
    pumObject = new QMenu(this);
    pumObject->setObjectName("pumObject");
    pumObject->addAction(actEditObject);
    pumObject->addAction(actGotoObject);
    // Needs the seven actions to exist already, so it stays at the end.
    TranslateActions();
}

void TObjectsListForm::TranslateActions() {
    const std::pair<QAction*, std::string> texts[] = {
        {actEditObject, LangConst("SEL_EDITOBJECT", "Otevřít objekt")},
        {actGotoObject, LangConst("SEL_GOTOOBJECT", "Ukázat v prohlížeči objektů")},
        {actDelObject, LangConst("SEL_REMOVEOBJECT", "Odebrat")},
        {acClearAll, LangConst("SEL_CLEARALL", "Odebrat vše")},
        {acAddObject, LangConst("SEL_ADDOBJECT", "Přidat objekt")},
        {actUndeleteObject, LangConst("SEL_UNDELETEOBJECT", "Obnovit smazané")},
        {actRefreshDetails, LangConst("SEL_REFRESHOBJECTS", "Obnovit seznam")}};
    for (const auto& [action, text] : texts) action->setText(QString::fromStdString(text));
}

void TObjectsListForm::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    TranslateActions();
    vstObjects->SetColumnCaption(0, LangConst("SEL_OBJECTSCOLUMN", "Objekt"));
    // Reads the captions from the actions, so it must follow TranslateActions.
    NameToolButtons();
    UpdateStatus(1);
}

void TObjectsListForm::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    // The rows belong to the previous database, so they go before ShowRows could draw them with
    // the new icons.
    Rows.Clear();
    // Each row's ImageIndex points into this vector, so it is rebuilt whenever the session
    // changes.
    icons_ = OpenDatabase ? PictureIcons(OpenDatabase->GetSmallImages()) : std::vector<QIcon>{};
    ShowRows();
    if (Preview) {
        Preview->SetPaneConnection(Connection, GetSolId());
        if (!Connection) Preview->ClearPreview();
    }
    UpdateStatus(1);
}

// Reports the three failure events in a box with the server's parameters as detail; other events
// are ignored here.
void TObjectsListForm::ProcessCommand(TPrcResponse& response) {
    const std::string& name = response.Event;
    if (SameTextAscii(name, "commandFail") || SameTextAscii(name, "commandWarning") || SameTextAscii(name, "Error"))
        ErrorBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), response.Params);
}

void TObjectsListForm::ProcessStream(TPrcResponse& response) {
    // Only the part before the first blank selects the handler: "SelectionItem 12" is treated as
    // "SelectionItem".
    const std::string name = BlockName(response.StreamName);
    // The mode in force when the reply arrives decides how it is merged, so a request has to set
    // OperationMode before it is sent.
    if (SameTextAscii(name, "SelectionItem")) LoadObjects(response.Stream, OperationMode);
    else if (SameTextAscii(name, "restoredRecords")) ApplyRestoredRecords(response.Stream);
}

// Merges the document into Rows and then brings the tree, status, preview and actions into line.
// The result of the load is not tested, so an unreadable document takes the same path and the view
// shows whatever rows remain.
void TObjectsListForm::LoadObjects(const std::string& stream, uint8_t mode) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string loading = LangConst("PG_LOADINGDATA", "Načítání dat...");
    UpdateStatus(8, loading);
    TKartexOpenDatabase* session = OpenDatabase;
    Rows.LoadObjects(
        stream, mode, [session](const TRPL_KEY& icon) { return session ? session->IconImageIndex(icon) : -1; },
        [this, &loading](size_t done, size_t total) {
            // Adding half the total rounds to the nearest percent: 50 of 180 gives (5000 + 90) /
            // 180 = 28.
            UpdateStatus(8, loading + " " + std::to_string(total ? (done * 100 + total / 2) / total : 100) + "%");
        });
    // Replaces the progress text before ShowRows runs, because ShowRows copies the text of this
    // panel into the message of an empty list.
    UpdateStatus(8);
    ShowRows();
    QApplication::restoreOverrideCursor();
    // The panel must be shown before the count is updated, since UpdateStatus leaves the count
    // blank while it is not visible.
    pnlRight->show();
    UpdateStatus(16);
    ObjectsLoaded(mode);
    // The focused row may now hold another object without any focus event, so the preview is
    // started or cleared explicitly.
    if (Rows.Empty() && Preview) Preview->ClearPreview();
    else if (!Rows.Empty()) TimerPreview.start();
    UpdateActions();
}

size_t TObjectsListForm::AddObjectRow(const TObjectData& data, bool reuse) {
    const size_t row = Rows.AddObjectRow(data, reuse);
    // The node for a new row exists only after this rebuild, so FocusRow has to come later.
    ShowRows();
    RowsChanged();
    FocusRow(row);
    UpdateStatus(16);
    return row;
}

bool TObjectsListForm::DropObjects(TConnectionRec* source, const std::vector<TObjectData>& rows) {
    // Keys are meaningful only within their own database, so records from another connection are
    // refused.
    if (!Connection || source != Connection) return false;
    // Decided once, before the loop: dropping the same object twice in one go gives two rows in an
    // empty list but one in a filled list. Hidden rows count as filled, so a drop after ClearAll
    // brings them back.
    const bool reuse = !Rows.Empty();
    long first = -1;
    for (const TObjectData& data : rows) {
        if (data.Key.IsEmpty()) continue;
        const size_t row = Rows.AddObjectRow(data, reuse);
        if (first < 0) first = static_cast<long>(row);
    }
    // Reached without a row when the drop held only empty keys; the list is then left as it was.
    if (first < 0) return false;
    ShowRows();
    FocusRow(static_cast<size_t>(first));
    RowsChanged();
    UpdateStatus(16);
    return true;
}

void TObjectsListForm::ApplyRestoredRecords(const std::string& stream) {
    Rows.ApplyRestoredRecords(stream, GetDbVersion());
    // No row moves or changes its name, so a repaint is enough to replace the ghosted icons.
    RepaintRows();
    RowsChanged();
    UpdateActions();
}

// Rebuilds the tree from Rows and puts selection and focus back by row index. Sorting reorders
// only the nodes; Rows keeps its order of arrival, so a node's place on screen says nothing about
// its row.
void TObjectsListForm::ShowRows() {
    // Read before the tree is cleared. Rows may already have shrunk by now, and old nodes whose
    // index lies past the end are dropped by NodeRecord.
    const std::vector<size_t> selected = SelectedRows();
    const long focused = FocusedRow();
    vstObjects->BeginUpdate();
    vstObjects->Clear();
    std::vector<PVirtualNode> nodes(Rows.Count());
    for (size_t i = 0; i < Rows.Count(); ++i) {
        nodes[i] = vstObjects->AddChild(nullptr, Rows[i].Data.Name);
        nodes[i]->Data = static_cast<intptr_t>(i);
        // Hidden rows get a node too, so each row has one and nodes can be addressed by row index
        // below.
        vstObjects->SetVisible(nodes[i], Rows[i].Visible);
    }
    const bool descending = vstObjects->SortDescending;
    vstObjects->SortChildren(nullptr, [this, descending](PVirtualNode a, PVirtualNode b) {
        const int order = QString::fromStdString(Rows[size_t(a->Data)].Data.Name)
                              .localeAwareCompare(QString::fromStdString(Rows[size_t(b->Data)].Data.Name));
        // Equal names yield false in both directions, as a strict ordering requires; simply
        // negating the ascending result would break that.
        return descending ? order > 0 : order < 0;
    });
    vstObjects->EndUpdate();
    vstObjects->Header()->setSortIndicator(0, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Indexes survive only when the rows did not shift; callers that erase refocus themselves.
    for (size_t i : selected)
        if (i < nodes.size()) vstObjects->SetSelected(nodes[i], true);
    if (focused >= 0 && size_t(focused) < nodes.size()) vstObjects->SetFocusedNode(nodes[size_t(focused)]);
    // An empty list explains itself by priority: no database, then the current message, then the
    // general text.
    vstObjects->EmptyText = QString::fromStdString(
        !Connection ? LangConst("STR_NODBSELECTED", "Není vybrána databáze")
                    : (!StatusText(1).empty() ? StatusText(1) : LangConst("LS_EMPTY", "Žádné položky")));
    UpdateActions();
}

void TObjectsListForm::RepaintRows() { vstObjects->viewport()->update(); }

// Turns a node into its record, with null for a missing node or an index outside Rows. Callers can
// therefore pass a focused node that may not exist.
const TObjectData* TObjectsListForm::NodeRecord(const TVirtualNode* node) const {
    if (!node || node->Data < 0 || size_t(node->Data) >= Rows.Count()) return nullptr;
    return &Rows[size_t(node->Data)].Data;
}

QVariant TObjectsListForm::CellData(TVirtualNode* node, int column, int role) const {
    const TObjectData* data = NodeRecord(node);
    if (!data) return {};
    if (role == Qt::ToolTipRole) return QString::fromStdString(data->Name);
    if (role != Qt::DecorationRole || column != 0) return {};
    const int index = data->ImageIndex;
    // An unknown icon has index -1 and is drawn without a picture, as is an index beyond the
    // loaded icons.
    if (index < 0 || index >= static_cast<int>(icons_.size())) return {};
    const QIcon& icon = icons_[size_t(index)];
    // Deleted objects are drawn ghosted.
    return data->StateFlag != 0 ? QVariant(QIcon(icon.pixmap(16, QIcon::Disabled))) : QVariant(icon);
}

std::vector<size_t> TObjectsListForm::SelectedRows() const {
    std::vector<size_t> rows;
    for (PVirtualNode node : vstObjects->SelectedNodes())
        if (NodeRecord(node)) rows.push_back(size_t(node->Data));
    return rows;
}

long TObjectsListForm::FocusedRow() const {
    PVirtualNode node = vstObjects->FocusedNode();
    return NodeRecord(node) ? static_cast<long>(node->Data) : -1;
}

// Makes one row the only selected and focused one. Nodes stand in sorted order, so the row is
// searched by its stored index; if none matches, the selection is just cleared.
void TObjectsListForm::FocusRow(size_t row) {
    vstObjects->clearSelection();
    for (PVirtualNode node = vstObjects->GetFirst(); node; node = vstObjects->GetNextSibling(node)) {
        if (size_t(node->Data) != row) continue;
        vstObjects->SetFocusedNode(node);
        vstObjects->SetSelected(node, true);
        return;
    }
}

std::string TObjectsListForm::StatusText(int panel) const {
    return StatusPanels[panel]->text().toStdString();
}

// The bits choose what to refresh: 1 or 2 the title, 8 the message, 1 or 16 the count. So 1
// updates title and count, while 8 touches only the message and is the only bit that uses text.
void TObjectsListForm::UpdateStatus(int bits, const std::string& text) {
    if (bits & 3) {
        std::string caption = TitleText();
        if (Connection) caption += ConnectionCaptionSuffix(Connection);
        setWindowTitle(QString::fromStdString(caption));
    }
    if (bits & 8) StatusPanels[1]->setText(QString::fromStdString(text));
    if (bits & 17) {
        const std::string count =
            pnlRight->isVisible() ? FormatText(LangConst("STR_RECORDCOUNT", "Počet záznamů: %d"),
                                               {static_cast<int>(Rows.Count())})
                                  : std::string();
        StatusPanels[2]->setText(QString::fromStdString(count));
    }
    StatusBar->update();
}

void TObjectsListForm::UpdateActions() {
    const bool connected = Connection != nullptr;
    const TObjectData* focused = NodeRecord(vstObjects->FocusedNode());
    const size_t selected = vstObjects->SelectedNodes().size();
    // Opening needs one clear target: a focused row that is not deleted, with at most one row
    // selected. Focus without any selection is enough.
    const bool one = connected && focused && selected <= 1 && focused->StateFlag == 0;
    actEditObject->setEnabled(one);
    // The objects browser is for users above level 0 (their menu has no Objekty).
    actGotoObject->setEnabled(one && OpenDatabase && OpenDatabase->GetSecurityLevel() > 0);
    // Removing depends on the selection, not the focus, and is also possible for deleted objects.
    actDelObject->setEnabled(connected && selected > 0);
    actUndeleteObject->setEnabled(UndeleteEnabled());
    actRefreshDetails->setEnabled(RefreshEnabled());
}

// The caller takes over the returned object. The records are copied into it, so later changes to
// the list do not affect a running drag; with nothing selected it is freed again and null
// returned.
TRecordsMimeData* TObjectsListForm::DragRecords() const {
    auto* records = new TRecordsMimeData(kObjectListTag);
    records->SourceList = vstObjects;
    records->Connection = Connection;
    for (size_t row : SelectedRows()) records->Objects.push_back(Rows[row].Data);
    if (!records->Objects.empty()) return records;
    delete records;
    return nullptr;
}

bool TObjectsListForm::AcceptsRecords(const TRecordsMimeData& records) const {
    if (records.SourceList == vstObjects || (records.SourceTag != 106 && records.SourceTag != kObjectListTag))
        return false;
    // Several records are accepted without checking their keys, because DropObjects skips the
    // empty ones; a single record must have a key, or nothing would remain to add.
    if (records.Objects.size() > 1) return true;
    return records.Objects.size() == 1 && !records.Objects.front().Key.IsEmpty();
}

void TObjectsListForm::EditObject() {
    const long row = FocusedRow();
    // A busy connection cannot take another request, so the command is dropped rather than queued.
    if (row < 0 || !Connection || ConnectionBusy(Connection->Socket.get()) || !OpenDatabase) return;
    OpenDatabase->OpenObject({}, {}, Rows[size_t(row)].Data.Key);
}

void TObjectsListForm::GotoObject() {
    const long row = FocusedRow();
    // Refreshing the state first makes the enabled flag a current test. Enabled implies a
    // connection, so the socket may be read in the next line.
    UpdateActions();
    if (row < 0 || !actGotoObject->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
    auto request = std::make_unique<TOMS_Request>("showObject");
    // The first number is the window's solution, not the row's DbID: solution 7 and object 120
    // give "key=7,120".
    request->Params.push_back("key=" + std::to_string(GetSolId()) + "," + std::to_string(Rows[size_t(row)].Data.Key.ID));
    ExecuteRequest(request);
}

// Removes the selected rows and focuses the one that moves into their place. Of A, B, C, D,
// removing B and C focuses D; removing D focuses C, as nothing follows it.
void TObjectsListForm::DelObject() {
    std::vector<size_t> selected = SelectedRows();
    if (selected.empty()) return;
    // The row shown before the first selected one keeps the place.
    PVirtualNode before = nullptr;
    for (PVirtualNode node = vstObjects->GetFirst(); node && !vstObjects->Selected(node);
         node = vstObjects->GetNextSibling(node))
        if (vstObjects->IsVisible(node)) before = node;
    // A key is remembered because the erase shifts row indexes and ShowRows replaces the nodes, so
    // neither could find the row again.
    const TRPL_KEY keep = before ? Rows[size_t(before->Data)].Data.Key : TRPL_KEY{};
    // ShowRows restores the selection by index; left in place, it would select whichever rows
    // moved into the erased positions.
    vstObjects->clearSelection();
    Rows.Erase(selected);
    ShowRows();
    RowsChanged();
    // Used when no visible row stood before the selection: the focus then goes to the first node.
    PVirtualNode target = vstObjects->GetFirst();
    for (PVirtualNode node = vstObjects->GetFirst(); before && node; node = vstObjects->GetNextSibling(node)) {
        if (Rows[size_t(node->Data)].Data.Key != keep) continue;
        PVirtualNode next = vstObjects->GetNextVisible(node);
        target = next ? next : node;
        break;
    }
    if (target) FocusRow(size_t(target->Data));
    UpdateStatus(16);
}

// The rows are hidden, not erased, so the record count stays the same and needs no update. Adding
// one of the objects again shows its old row.
void TObjectsListForm::ClearAll() {
    Rows.HideAll();
    ShowRows();
    RowsChanged();
}

void TObjectsListForm::AddObjectExecute() {
    if (!Connection || !PickObject) return;
    TObjectData data;
    // With reuse, picking an object already in the list focuses its row instead of adding a second
    // one.
    if (PickObject(data)) AddObjectRow(data, true);
}

void TObjectsListForm::UndeleteObject() {
    if (!Connection || ConnectionBusy(Connection->Socket.get())) return;
    std::vector<size_t> rows = SelectedRows();
    // Without a selection the command applies to the focused row.
    if (rows.empty() && FocusedRow() >= 0) rows.push_back(size_t(FocusedRow()));
    // Rows not marked deleted are left out, and nothing is sent when none remains. The marks
    // themselves are cleared only when the server answers with restoredRecords.
    const std::string document = Rows.UndeleteDocument(rows);
    // Like every object command of a 4.x database it names the window's solution.
    if (!document.empty())
        SendStream(document, "restoreRecords", GetDbVersion() >= 4 ? "SOL_ID=" + std::to_string(GetSolId()) : "");
}

void TObjectsListForm::RefreshDetails() {
    // Set before sending, so that the reply replaces the list even if an earlier operation left
    // another mode.
    OperationMode = ooReplace;
    SendCommand("getSelectionItem", {});
}

void TObjectsListForm::ShowFocusedPreview() {
    if (!Preview) return;
    const TObjectData* data = NodeRecord(vstObjects->FocusedNode());
    // A row without a key has nothing to load, so the previous object's preview is taken away
    // instead of staying beside the wrong row.
    if (!data || data->Key.IsEmpty()) {
        Preview->ClearPreview();
        return;
    }
    Preview->SetPaneConnection(Connection, GetSolId());
    // The target points into Rows, whose storage can move when rows are added or erased, so it is
    // built afresh for each call.
    const TPreviewTarget target{1, data, nullptr};
    Preview->ShowObjectPreview(&target);
}

}  // namespace kx
