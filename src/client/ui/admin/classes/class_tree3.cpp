/*
 * Shows the classes of a database as a tree that is filled on demand. Expanding a node queues it
 * in loadingNodes_ and sends a request; the answer arrives later in ProcessStream, which fills the
 * node and lets a timer start the next queued request. Each node holds a one-based index into
 * records_, so tree and records are cleared together. The queue, classAwaited_ and moveTarget_
 * point to nodes, and DropNode clears them before a node is deleted. Moves and deletions are sent
 * to the server and appear in the tree when it answers.
 */
#include "client/ui/admin/classes/class_tree3.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/classes/class_sync_dialog.h"
#include "client/ui/admin/classes/class_tree_moves.h"
#include "client/ui/admin/classes/classes_manager_internal.h"
#include "client/ui/framework/preview_pane.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/named_action.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace class_tree3 {

QAction* Action(QWidget* owner, const char* name, const std::string& text, QKeySequence key = {}) {
    return AddNamedAction(owner, name, QString::fromStdString(text), key);
}

// Starting a running timer again restarts its interval, so several starts in quick succession end
// in one timeout.
QTimer* OneShot(QObject* owner, int ms) {
    auto* t = new QTimer(owner);
    t->setSingleShot(true);
    t->setInterval(ms);
    return t;
}

// The double quotes belong to the parameter, so that it can follow another one after a comma, as
// in RequestChildren.
std::string KeyParam(const TRPL_KEY& key) { return "\"key=" + KeyToStr(key) + "\""; }

}  // namespace class_tree3

// The actions are built first because the toolbar is filled from them, and UpdateActions comes
// last because it needs both the actions and the tree.
TfrmClasses::TfrmClasses(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmClasses");
    setWindowTitle(QString::fromStdString(LangConst("STR_CLASSTREE", "Třídy")));
    auto* layout = new QVBoxLayout(this);
    BuildActions();
    auto* bar = new QToolBar(this);
    for (QAction* a : {acNew, acEdit, acDelete, acRefresh, acUpOneLevel, acRootLevel}) bar->addAction(a);
    BuildDetailChoices(bar);
    layout->addWidget(bar);
    vstTree = new TVirtualStringTree(this);
    vstTree->setObjectName("vstTree");
    vstTree->setProperty("Tag", classes_manager::kClassTreeTag);
    vstTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    split_ = new QSplitter(this);
    split_->setObjectName("sDetail");
    split_->setChildrenCollapsible(false);
    split_->addWidget(vstTree);
    preview_ = MakePreviewPane(split_, true);
    // The pane can be null, which is why later uses of it are guarded as well.
    if (preview_) {
        preview_->PaneWidget()->setObjectName("pDetail");
        split_->addWidget(preview_->PaneWidget());
    }
    layout->addWidget(split_);
    // The record's flag decides whether a node can be expanded, since its children are not in the
    // tree before the first load.
    vstTree->OnHasChildren = [this](PVirtualNode node) {
        const TClassData* d = NodeData(node);
        return d && d->HasChildren != 0;
    };
    // The loading text stands beside a node while its class or its children are awaited, and
    // beside the new top while UpOneLevel waits for the old top's siblings.
    vstTree->OnGetStaticText = [this](PVirtualNode node, int) {
        const bool loading = node == classAwaited_ || Loading(node) || (oldTopClass_ && node == vstTree->GetFirst());
        return loading ? "(" + LangConst("PG_LOADINGDATA", "Načítání dat...") + ")" : std::string();
    };
    vstTree->OnGetCellData = [this](PVirtualNode node, int, int role) -> QVariant {
        const TClassData* d = NodeData(node);
        if (!d) return {};
        if (role == Qt::ToolTipRole && !d->Note.empty()) return QString::fromStdString(d->Note);
        // A state other than 0 is struck out, which includes the 1 set by MarkDeleted.
        if (role == Qt::FontRole && d->StateFlag != 0) {
            QFont font = vstTree->font();
            font.setStrikeOut(true);
            return font;
        }
        // A deleted class keeps its place until the next load, ghosted.
        if (role == Qt::DecorationRole) return classes_manager::ClassNodeImage(*d, images_, true);
        return {};
    };
    connect(vstTree, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { Expanded(static_cast<PVirtualNode>(index.internalPointer())); });
    connect(vstTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    // Each move of the focus restarts the quarter second, so running through the tree with the
    // arrow keys previews just the class where it stops.
    connect(vstTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        UpdateActions();
        TimerDetail->stop();
        if (detailVisible_ && vstTree->FocusedNode()) TimerDetail->start();
    });
    connect(vstTree, &QTreeView::doubleClicked, this, [this] {
        UpdateActions();
        if (acEdit->isEnabled()) acEdit->trigger();
    });
    classes_manager::EditOnHotClick(*vstTree, *acEdit, [this] { UpdateActions(); });
    vstTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        UpdateActions();
        pumList->popup(vstTree->viewport()->mapToGlobal(p));
    });
    // TimerRefreshing works off the queue and TimerRefreshingRoot reloads the top class. Both also
    // serve as the delay before another try while the connection is busy.
    TimerRefreshing = class_tree3::OneShot(this, 50);
    TimerRefreshingRoot = class_tree3::OneShot(this, 200);
    TimerMoves = class_tree3::OneShot(this, 500);
    TimerDetail = class_tree3::OneShot(this, 250);
    connect(TimerDetail, &QTimer::timeout, this, [this] { ShowPreview(); });
    connect(TimerRefreshing, &QTimer::timeout, this, [this] { NextRequest(); });
    connect(TimerRefreshingRoot, &QTimer::timeout, this, [this] { RequestTopClass(); });
    // Reports a move to the owner half a second after the answer, so that other trees can follow.
    // movesTag_ tells which was stored last: 0 the text of a single move, 1 the stream of a
    // multiple one.
    connect(TimerMoves, &QTimer::timeout, this, [this] {
        if (movesTag_ == 0 && OnClassMoved) OnClassMoved(this, Connection, movedText_);
        if (movesTag_ == 1 && OnClassesMoved) OnClassesMoved(this, Connection, movedStream_);
    });
    AfterLanguageChange();
    AfterOptionsChange();
    ArrangeDetail();
    UpdateActions();
}

// Detaches while the members still exist, which also empties the tree and the pane. In a
// destructor the call resolves to this class's own SetConnection, not to that of a derived class.
TfrmClasses::~TfrmClasses() { SetConnection(nullptr); }

void TfrmClasses::BuildActions() {
    using class_tree3::Action;
    acNew = Action(this, "acNew", LangConst("STR_NEW", "Nový"), Qt::Key_Insert);
    acNewAtLevel = Action(this, "acNewAtLevel", LangConst("STR_NEWATLEVEL", "Nový na úrovni"), Qt::SHIFT | Qt::Key_Insert);
    acEdit = Action(this, "acEdit", LangConst("STR_EDIT", "Upravit"), Qt::CTRL | Qt::Key_Return);
    acDelete = Action(this, "acDelete", LangConst("STR_DELETE", "Smazat"), Qt::CTRL | Qt::Key_Delete);
    acRefresh = Action(this, "acRefresh", LangConst("STR_REFRESH", "Obnovit"), Qt::Key_F5);
    acUpOneLevel = Action(this, "acUpOneLevel", LangConst("STR_UPONELEVEL", "O úroveň výš"), Qt::Key_Backspace);
    acRootLevel = Action(this, "acRootLevel", LangConst("STR_ROOTLEVEL", "Kořen stromu"));
    acNewWindow = Action(this, "acNewWindow", LangConst("STR_NEWWINDOW", "Nové okno"));
    acSecurity = Action(this, "acSecurity", LangConst("STR_SECURITY", "Zabezpečení..."));
    acSynchroChildren = Action(this, "acSynchroChildren", LangConst("STR_SYNCHRODEFS", "Doplnění definic..."));
    acSynchroObjects = Action(this, "acSynchroObjects", LangConst("STR_SYNCHROOBJECTS", "Synchronizovat objekty"));
    acNewForm = Action(this, "acNewForm", LangConst("STR_NEWFORM", "Nový formulář"));
    // Gives null without a focused node. The handlers dereference the result only after their
    // action has proved enabled, and for each of them UpdateActions requires a focused node.
    const auto focused = [this] { return NodeData(vstTree->FocusedNode()); };
    connect(acNew, &QAction::triggered, this, [this] {
        // The state is computed again on each trigger, because it may have changed since the last
        // signal. An enabled acNew also means exactly one selected node, so front() below has
        // something to return.
        UpdateActions();
        if (!acNew->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
        const TClassData* d = NodeData(vstTree->SelectedNodes().front());
        // The database node has an empty key, and a class created under it gets no parent.
        ShowClassEditor(d && !IsEmptyKey(d->Key) ? d : nullptr, nullptr, 0, Connection, nullptr, {});
    });
    connect(acNewAtLevel, &QAction::triggered, this, [this] {
        UpdateActions();
        if (!acNewAtLevel->isEnabled()) return;
        // The new class becomes a sibling, so the parent of the selected node is its parent too.
        // UpdateActions disables the action for a top-level node, whose parent is the tree's own
        // root.
        const TClassData* parent = NodeData(vstTree->SelectedNodes().front()->Parent);
        ShowClassEditor(parent && !IsEmptyKey(parent->Key) ? parent : nullptr, nullptr, 0, Connection, nullptr, {});
    });
    connect(acEdit, &QAction::triggered, this, [this] {
        UpdateActions();
        if (!acEdit->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
        ShowClassEditor(nullptr, NodeData(vstTree->SelectedNodes().front()), 1, Connection, nullptr, {});
    });
    connect(acDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(acRefresh, &QAction::triggered, this, [this] { Refresh(); });
    connect(acUpOneLevel, &QAction::triggered, this, [this] { UpOneLevel(); });
    connect(acRootLevel, &QAction::triggered, this, [this] { ShowFromClass(nullptr); });
    connect(acNewWindow, &QAction::triggered, this, [this, focused] {
        UpdateActions();
        if (acNewWindow->isEnabled()) OnNewWindow(*focused(), Connection);
    });
    connect(acSecurity, &QAction::triggered, this, [this, focused] {
        UpdateActions();
        if (!acSecurity->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
        // Key and name come from the focused node, whereas editing works on the first selected
        // one.
        auto request = std::make_unique<TOMS_Request>("securityClass");
        request->SetParam("ckey", KeyToStr(focused()->Key));
        request->SetParam("title", focused()->Name);
        ExecuteRequest(request);
    });
    connect(acSynchroChildren, &QAction::triggered, this, [this, focused] {
        UpdateActions();
        if (!acSynchroChildren->isEnabled()) return;
        // A copy, because the modal dialog runs an event loop in which an arriving answer can add
        // records and so move the vector that the pointer leads into.
        const TClassData data = *focused();
        // QPointer turns null if the dialog is destroyed while it runs, and deleting null does
        // nothing.
        const QPointer<TfrmClassSync> dialog = new TfrmClassSync;
        // For the database node no class is passed, so the dialog offers the entry for all classes
        // alone.
        dialog->Execute(Connection, IsEmptyKey(data.Key) ? nullptr : &data.Key, data.Name, nullptr, {});
        delete dialog.data();
    });
    connect(acSynchroObjects, &QAction::triggered, this, [this, focused] {
        UpdateActions();
        if (!acSynchroObjects->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
        // ProcessCommand ends this progress when the answer or a failure arrives.
        BeginProgress(ProgressItem, LangConst("PG_UPDATINGRECORD", "Aktualizace záznamu..."), TProgressState::Process);
        SendCommand("synchroClassObjects", class_tree3::KeyParam(focused()->Key));
    });
    connect(acNewForm, &QAction::triggered, this, [this, focused] {
        UpdateActions();
        if (acNewForm->isEnabled()) OnNewForm(Connection, focused()->Key, 0);
    });
}

// Derives the enabled states from the connection, the selection and the focus. Handlers call it
// first and then rely on the result as their precondition, so relaxing a condition here means
// checking the handler that depends on it.
void TfrmClasses::UpdateActions() {
    if (!vstTree) return;
    const bool c = Connection != nullptr;
    const std::vector<PVirtualNode> selected = vstTree->SelectedNodes();
    const TClassData* first = selected.empty() ? nullptr : NodeData(selected.front());
    const TClassData* focused = NodeData(vstTree->FocusedNode());
    PVirtualNode top = vstTree->GetFirst();
    const bool topLevel = !selected.empty() && selected.front()->Parent == vstTree->RootNode();
    acNew->setEnabled(c && selected.size() == 1);
    acNewAtLevel->setEnabled(c && selected.size() == 1 && !topLevel && first && !IsEmptyKey(first->Key));
    acEdit->setEnabled(c && first && !IsEmptyKey(first->Key));
    // Several selected nodes are accepted without a look at their records, since DeleteSelected
    // leaves out system classes and the database node. A single node is checked here.
    acDelete->setEnabled(c && (selected.size() > 1 || (first && !IsEmptyKey(first->Key) && first->SystemFlag == 0)));
    acRefresh->setEnabled(c && !Refreshing);
    const bool belowTop = vstTree->FocusedNode() && vstTree->FocusedNode()->Parent != vstTree->RootNode();
    // Going up leads either to the parent in the tree or, from a top node, to the class above the
    // tree. The second way ends at the database, whose key is empty.
    acUpOneLevel->setEnabled(c && top && (belowTop || !IsEmptyKey(NodeData(top)->Key)));
    acRootLevel->setEnabled(c && top && !IsEmptyKey(NodeData(top)->Key));
    acNewWindow->setEnabled(c && OnNewWindow && focused);
    acSecurity->setEnabled(c && focused && !IsEmptyKey(focused->Key));
    acSynchroChildren->setEnabled(c && focused);
    acSynchroObjects->setEnabled(c && focused);
    // Visibility stands for the security level, which ApplySecurityLevel has translated into it.
    acNewForm->setEnabled(acNewForm->isVisible() && c && OnNewForm && focused && !IsEmptyKey(focused->Key));
}

// Level 2 shows the actions that change classes and level 3 the security action. UpdateActions has
// to follow, because the state of acNewForm depends on its visibility.
void TfrmClasses::ApplySecurityLevel(int level) {
    for (QAction* a : {acNew, acEdit, acDelete, acSynchroChildren, acSynchroObjects, acNewForm, acNewAtLevel})
        a->setVisible(level >= 2);
    acSecurity->setVisible(level >= 3);
    UpdateActions();
}

// Data is the one-based index of the record, with 0 for none, so a null node, a node without a
// record and an index past the end give null. The pointer holds until the next AddNode, which can
// move the records; keep a copy to use the data beyond that.
TClassData* TfrmClasses::NodeData(PVirtualNode node) const {
    if (!node || node->Data <= 0 || node->Data > static_cast<intptr_t>(records_.size())) return nullptr;
    return const_cast<TClassData*>(&records_[static_cast<size_t>(node->Data - 1)]);
}

bool TfrmClasses::Loading(PVirtualNode node) const {
    return std::find(loadingNodes_.begin(), loadingNodes_.end(), node) != loadingNodes_.end();
}

// The size after the append is the one-based index of the new record. The append can move the
// vector, so data must not refer to an element of records_: its name is read afterwards.
PVirtualNode TfrmClasses::AddNode(PVirtualNode parent, const TClassData& data) {
    records_.push_back(data);
    PVirtualNode node = vstTree->AddChild(parent, data.Name);
    node->Data = static_cast<intptr_t>(records_.size());
    return node;
}

void TfrmClasses::SetConnection(TConnectionRec* connection) {
    // The early return keeps the loaded tree when the same connection is set again.
    if (connection == Connection) return;
    // The stored node pointers are cleared first, as Clear below deletes the nodes they lead to.
    loadingNodes_.clear();
    classAwaited_ = moveTarget_ = nullptr;
    TQVC_Form::SetConnection(connection);
    images_ = OpenDatabase ? &OpenDatabase->GetSmallImages() : nullptr;
    if (preview_) {
        preview_->SetPaneConnection(Connection, GetSolId());
        if (!Connection) preview_->ShowPageHtml({});
    }
    // The nodes go before the records, so that no node is left with an index into an emptied
    // vector.
    vstTree->Clear();
    records_.clear();
    UpdateActions();
    // A tree that its opener does not start at once (a command, the desktop)
    // starts at the database.
    if (Connection)
        QTimer::singleShot(0, this, [this] {
            // Checked again when the timer fires: the connection may be gone by then, or the
            // opener may have called ShowFromClass in the meantime.
            if (Connection && !vstTree->GetFirst()) ShowFromClass(nullptr);
        });
}

// Restarts the tree from one class, or from the database when key is null. The top node begins as
// a placeholder with just its key; for a class, name and data follow with the answer to getClass.
void TfrmClasses::ShowFromClass(const TRPL_KEY* key) {
    if (!Connection) return;
    loadingNodes_.clear();
    classAwaited_ = moveTarget_ = nullptr;
    oldTopClass_.reset();
    Refreshing = false;
    vstTree->Clear();
    records_.clear();
    TClassData top;
    if (key) top.Key = *key;
    // Without this flag the placeholder could not be expanded, and its children would not be asked
    // for.
    top.HasChildren = 1;
    PVirtualNode node = AddNode(nullptr, top);
    vstTree->SetText(node, -1, key ? std::string() : ConnectionDisplayName(Connection));
    RequestTopClass();
    vstTree->SetFocusedNode(node);
    vstTree->SetSelected(node, true);
    // Expanding raises the signal that leads to Expanded, which requests the children if the
    // connection is free.
    vstTree->SetExpanded(node, true);
    UpdateActions();
}

// Does nothing for the database node, which has no class record to load. A busy connection
// postpones the request by 200 ms, as often as needed.
void TfrmClasses::RequestTopClass() {
    PVirtualNode top = vstTree->GetFirst();
    const TClassData* d = NodeData(top);
    if (!d || IsEmptyKey(d->Key) || !Connection) return;
    if (ConnectionBusy(Connection->Socket.get())) {
        TimerRefreshingRoot->start();
        return;
    }
    // Remembers the node for ReadClass, so that the answer lands on it even before its record is
    // complete.
    classAwaited_ = top;
    SendCommand("getClass", class_tree3::KeyParam(d->Key));
}

// Tries the focused and the awaited node before walking the tree, so with duplicates of a key the
// focused one wins. Returns null if the class has not been loaded into the tree.
PVirtualNode TfrmClasses::FindNode(const TRPL_KEY& key) const {
    const auto same = [&](PVirtualNode n) {
        const TClassData* d = NodeData(n);
        return d && SameKey(d->Key, key) && IsEmptyKey(d->Key) == IsEmptyKey(key);
    };
    if (same(vstTree->FocusedNode())) return vstTree->FocusedNode();
    if (same(classAwaited_)) return classAwaited_;
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
        if (same(n)) return n;
    return nullptr;
}

void TfrmClasses::Expanded(PVirtualNode node) {
    if (!node || !Connection || ConnectionBusy(Connection->Socket.get()) || Refreshing) return;
    // Having children counts as loaded. The exception is the new top made by UpOneLevel, which
    // already holds the old top but still lacks its siblings.
    if (!node->Children.empty() && !oldTopClass_) return;  // loaded already
    if (Loading(node)) return;
    // Queued before sending, so that the loading text appears and ReadChildren can match the
    // answer to its node. A refused request takes it out again, otherwise the node would look busy
    // and could not be expanded later.
    loadingNodes_.push_back(node);
    if (!RequestChildren(node)) std::erase(loadingNodes_, node);
}

// Returns false if nothing was sent, so that the callers can take the node off the queue.
bool TfrmClasses::RequestChildren(PVirtualNode node) {
    const TClassData* d = NodeData(node);
    if (!Connection || !d) return false;
    std::string params = IsEmptyKey(d->Key) ? std::string() : class_tree3::KeyParam(d->Key);
    if (GetDbVersion() >= 4) {
        std::string sol = IsEmptyKey(d->Key) ? std::string() : ",";
        // From version 4 on the solution leads the list: solution 7 gives SOL_ID=7 for the
        // database node and SOL_ID=7,"key=..." for a class.
        params = "SOL_ID=" + std::to_string(GetSolId()) + sol + params;
        return SendCommand("getClassChildren", params) != srRefused;
    }
    const TThemeCache* themes = OpenDatabase ? &OpenDatabase->Themes : nullptr;
    // With all themes checked a plain request is enough. Otherwise the keys of the checked ones go
    // along as a stream, and the server is asked for the children by themes.
    if (!themes || themes->ThemeCount() == themes->CheckedThemeCount())
        return SendCommand("getClassChildren", params) != srRefused;
    return SendStream(OpenDatabase->WriteCheckedThemeKeys(), "getClassChildrenByThemes", params) != srRefused;
}

// Sends the request for the first queued node that can be asked for and discards the refused ones
// before it. It stops after one success; ReadChildren starts the timer for the next node, so the
// queue is worked off one request at a time.
void TfrmClasses::NextRequest() {
    if (Connection && ConnectionBusy(Connection->Socket.get())) {
        TimerRefreshing->start();
        return;
    }
    while (!loadingNodes_.empty() && !RequestChildren(loadingNodes_.front())) loadingNodes_.erase(loadingNodes_.begin());
}

// Tells whether a class is to be left out of the tree. From version 4 on that is a class whose key
// belongs to another solution, before that one whose state is 1.
bool TfrmClasses::Dropped(const TClassData& data) const {
    return GetDbVersion() >= 4 ? data.Key.DbID != GetSolId() : data.StateFlag == 1;
}

void TfrmClasses::SortChildren(PVirtualNode parent) {
    vstTree->SortChildren(parent, [this](PVirtualNode a, PVirtualNode b) {
        const TClassData* x = NodeData(a);
        const TClassData* y = NodeData(b);
        // Compares Unicode values without regard to case, not by the rules of a language, so
        // accented letters come after the plain ones.
        return x && y && QString::fromStdString(x->Name).compare(QString::fromStdString(y->Name), Qt::CaseInsensitive) < 0;
    });
}

// Puts an answer under its queued node and then moves the queue on. There are three ways: a normal
// load replaces the children, a refresh merges them, and a step up adds the siblings of the old
// top. An answer whose key is not in the queue is ignored, apart from ending a pending step up.
void TfrmClasses::ReadChildren(const std::string& params, const std::string& stream) {
    const TRPL_KEY key = KeyFromParams(params);
    PVirtualNode node = nullptr;
    for (PVirtualNode n : loadingNodes_)
        if (const TClassData* d = NodeData(n); d && SameKey(d->Key, key)) node = n;
    if (!node) {
        oldTopClass_.reset();
        return;
    }
    const bool upLevel = oldTopClass_.has_value();
    XmlDocument doc;
    const bool read = classes_manager::LoadAnswer(stream, "classChildren", doc);
    const std::vector<XmlNode> rows = read ? doc.root().children("R") : std::vector<XmlNode>{};
    // Merging keeps expanded children and their subtrees, which replacing them would lose.
    if (Refreshing && !upLevel) {
        MergeChildren(node, rows);
    } else {
        // After a step up the node already holds the old top with its loaded subtree, so nothing
        // is removed.
        if (!upLevel) {
            while (PVirtualNode child = vstTree->GetFirstChild(node)) DropNode(child);
        }
        PVirtualNode show = nullptr;
        bool skippedOld = false;
        const int gen = GetDbVersion();
        for (const XmlNode& row : rows) {
            TClassData data;
            ReadClassData(gen, row, &data);
            // The old top is listed among the children of the new one; skipping its row once keeps
            // it from appearing twice.
            if (upLevel && !skippedOld && SameKey(data.Key, oldTopClass_->Key)) {
                skippedOld = true;
                continue;
            }
            if (Dropped(data)) continue;
            SetImageIndex(data);
            PVirtualNode child = AddNode(node, data);
            if ((KeyToFocus.ID == 0 && !show) || (KeyToFocus.ID != 0 && SameKey(data.Key, KeyToFocus))) show = child;
        }
        // A key left by ReadClass, ClassMoved or ApplyMovedClasses selects the class they were
        // about. Setting the ID to 0 marks the wish as fulfilled, so later loads leave the
        // selection alone.
        if (show && KeyToFocus.ID != 0) {
            vstTree->clearSelection();
            vstTree->SetFocusedNode(show);
            vstTree->SetSelected(show, true);
            KeyToFocus.ID = 0;
        }
    }
    SortChildren(node);
    // Leaves the queue only now that the children are in place; the tests below then see just what
    // is still to be loaded.
    std::erase(loadingNodes_, node);
    vstTree->SetExpanded(node, true);
    oldTopClass_.reset();
    if (Refreshing) {
        // The last answer of a refresh ends it and has the top class reloaded, as it is not among
        // its own children. Until then the next queued node follows after 50 ms.
        if (loadingNodes_.empty()) {
            Refreshing = false;
            TimerRefreshingRoot->start();
        } else {
            TimerRefreshing->start();
        }
    } else if (!loadingNodes_.empty()) {
        TimerRefreshing->start();
    }
}

void TfrmClasses::SetImageIndex(TClassData& data) const {
    if (OpenDatabase && Connection)
        data.ImageIndex = OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(data.IconKey, *Connection));
}

// Looks up the icon of each loaded class again. The repaint is needed because only the records
// change, which the view does not notice.
void TfrmClasses::ShowNodeIcons() {
    for (PVirtualNode node = vstTree->GetFirst(); node; node = vstTree->GetNext(node))
        if (TClassData* d = NodeData(node); d && !IsEmptyKey(d->Key)) SetImageIndex(*d);
    vstTree->viewport()->update();
}

void TfrmClasses::MergeChildren(PVirtualNode parent, const std::vector<XmlNode>& rows) {
    // Rows update the children of their key in place, so that expanded
    // children and their queued loads stay; what is no longer listed goes.
    std::map<std::pair<int64_t, int64_t>, PVirtualNode> marked;
    // Holds the children not yet confirmed by a row; what remains at the end is deleted. With
    // children A and B and the rows B and C, B is updated, C added and A removed.
    for (PVirtualNode c = vstTree->GetFirstChild(parent); c; c = vstTree->GetNextSibling(c))
        if (const TClassData* d = NodeData(c)) marked.emplace(std::make_pair(d->Key.DbID, d->Key.ID), c);
    const int gen = GetDbVersion();
    for (const XmlNode& row : rows) {
        TClassData data;
        ReadClassData(gen, row, &data);
        SetImageIndex(data);
        const auto found = marked.find({data.Key.DbID, data.Key.ID});
        if (found == marked.end()) {
            if (!Dropped(data)) AddNode(parent, data);
            continue;
        }
        *NodeData(found->second) = data;
        vstTree->SetText(found->second, -1, data.Name);
        // A class that no longer belongs in the tree stays marked although it was listed, so the
        // loop below removes it.
        if (!Dropped(data)) marked.erase(found);
    }
    for (const auto& [key, child] : marked) DropNode(child);
}

// Deletes a node after clearing what points into its subtree. The walk up the parents also finds
// descendants of the node, which are deleted with it. Its record stays in records_, because
// removing it would shift the indexes of the other nodes.
void TfrmClasses::DropNode(PVirtualNode node) {
    const auto inside = [node](PVirtualNode n) {
        for (; n; n = n->Parent)
            if (n == node) return true;
        return false;
    };
    std::erase_if(loadingNodes_, inside);
    if (inside(classAwaited_)) classAwaited_ = nullptr;
    if (inside(moveTarget_)) moveTarget_ = nullptr;
    vstTree->DeleteNode(node);
}

// Takes in a single class, either the awaited one or one the server reports after an edit. A class
// already in the tree is updated or, if it no longer belongs there, removed; an unknown one is
// placed under its parent.
void TfrmClasses::ReadClass(const std::string& stream) {
    EndProgress(ProgressItem);
    XmlDocument doc;
    if (!classes_manager::LoadAnswer(stream, "class", doc) || !doc.root().child("R")) {
        classAwaited_ = nullptr;
        return;
    }
    TClassData data;
    ReadClassData(GetDbVersion(), doc.root().child("R"), &data);
    // The awaited node comes first; the search by key serves answers this tree did not ask for.
    PVirtualNode node = classAwaited_ ? classAwaited_ : FindNode(data.Key);
    classAwaited_ = nullptr;
    if (node) {
        if (Dropped(data)) {
            DropNode(node);
            return;
        }
        // Set whatever the answer says, so that the class can be expanded and its children asked
        // for.
        data.HasChildren = 1;
        *NodeData(node) = data;
        vstTree->SetText(node, -1, data.Name);
        // The name may have changed, and with it the place among the siblings.
        SortChildren(node->Parent);
        return;
    }
    // During a refresh an unknown class is not inserted, and one without a parent key has no place
    // to go.
    if (Refreshing || IsEmptyKey(data.ParentKey)) return;
    PVirtualNode parent = FindNode(data.ParentKey);
    if (!parent) return;
    // A loaded parent takes the class directly. Adding it to one not yet loaded would make
    // Expanded believe the children are complete, so in that case the whole level is requested and
    // the class focused afterwards.
    if (parent->Expanded || !parent->Children.empty()) {
        if (Dropped(data)) return;
        PVirtualNode added = AddNode(parent, data);
        SortChildren(parent);
        vstTree->clearSelection();
        vstTree->SetFocusedNode(added);
        vstTree->SetSelected(added, true);
    } else {
        KeyToFocus = data.Key;
        loadingNodes_.push_back(parent);
        TimerRefreshing->start();
    }
}

// Reloads what is visible and keeps the expanded state. While Refreshing is set, ReadChildren
// merges its answers and Expanded sends nothing of its own.
void TfrmClasses::Refresh() {
    PVirtualNode top = vstTree->GetFirst();
    if (!Connection || !top) return;
    Refreshing = true;
    loadingNodes_.clear();
    // Expanded nodes are loaded again; collapsed ones lose their children.
    std::vector<PVirtualNode> walk{top};
    while (!walk.empty()) {
        PVirtualNode n = walk.back();
        walk.pop_back();
        // A top node without children is loaded even when collapsed, otherwise an empty tree could
        // not recover by a refresh.
        const bool topWithout = n == top && n->Children.empty();
        if (n->Expanded || topWithout) {
            loadingNodes_.push_back(n);
            // Children are put on the walk only for nodes that keep them, so the walk never holds
            // a node that DropNode has deleted.
            for (PVirtualNode c = vstTree->GetFirstChild(n); c; c = vstTree->GetNextSibling(c)) walk.push_back(c);
        } else {
            while (PVirtualNode c = vstTree->GetFirstChild(n)) DropNode(c);
        }
    }
    UpdateActions();
    // Happens when the top is collapsed and had children: there is no level to load, just the top
    // class itself.
    if (loadingNodes_.empty()) {
        Refreshing = false;
        TimerRefreshingRoot->start();
    } else {
        NextRequest();
    }
}

void TfrmClasses::RefreshData() {
    UpdateActions();
    if (acRefresh->isEnabled()) Refresh();
}

// Sets status to 2 when a refresh is not possible now, that is without a connection or during
// another one, and to 1 otherwise, even if the kind of data does not concern the tree.
void TfrmClasses::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    UpdateActions();
    if (!acRefresh->isEnabled()) {
        status = 2;
        return;
    }
    status = 1;
    const int kind = event.Key.Kind;
    if (kind == 0 || kind == 2 || kind == 12 || kind == 13 || kind == 14 || kind == 16) Refresh();
}

// From a lower node this just moves the focus to the parent. From a top node it puts a new top
// above the tree and hangs the old one under it, so the loaded part survives and only the level
// beside it is requested.
void TfrmClasses::UpOneLevel() {
    PVirtualNode focused = vstTree->FocusedNode();
    PVirtualNode top = vstTree->GetFirst();
    if (!Connection || !top) return;
    vstTree->clearSelection();
    if (focused && focused->Parent && focused->Parent != vstTree->RootNode()) {
        vstTree->SetFocusedNode(focused->Parent);
        vstTree->SetSelected(focused->Parent, true);
        return;
    }
    const TClassData* topData = NodeData(top);
    if (!topData || IsEmptyKey(topData->Key)) return;
    // Copied before AddNode, which can move the records topData leads into. While it is set,
    // Expanded and ReadChildren treat the load as a step up.
    oldTopClass_ = *topData;
    TClassData above;
    above.Key = oldTopClass_->ParentKey;
    above.HasChildren = 1;
    PVirtualNode newTop = AddNode(nullptr, above);
    // A parent class has no text before its record arrives; the database gets its name at once, as
    // RequestTopClass does not ask for it.
    if (IsEmptyKey(above.Key)) vstTree->SetText(newTop, -1, ConnectionDisplayName(Connection));
    vstTree->MoveTo(top, newTop);
    vstTree->SetFocusedNode(newTop);
    vstTree->SetSelected(newTop, true);
    // Called directly for the new top. The signal from SetExpanded then finds the node queued, if
    // the request went out, and does not send a second one.
    Expanded(newTop);
    vstTree->SetExpanded(newTop, true);
    // Fetches the record of the new top after the children request, waiting while the connection
    // is busy.
    TimerRefreshingRoot->start();
}

// Leaves out the database node, which has an empty key and cannot be moved or deleted.
std::vector<PVirtualNode> TfrmClasses::SelectedWithKey() const {
    std::vector<PVirtualNode> nodes;
    for (PVirtualNode n : vstTree->SelectedNodes())
        if (const TClassData* d = NodeData(n); d && !IsEmptyKey(d->Key)) nodes.push_back(n);
    return nodes;
}

// ShowMessage, when set, replaces the message box and supplies the answer.
int TfrmClasses::Tell(uint8_t kind, const std::string& text, const std::string& caption, int flags) {
    return ShowMessage ? ShowMessage(kind, text, caption, flags) : MsgBox(text, caption, flags);
}

// Deletion has two stages. A class in use is sent as deleteClass and stays in the tree as deleted;
// one already deleted is removed for good, after a further warning. A multiple selection goes
// through the first stage only.
void TfrmClasses::DeleteSelected() {
    UpdateActions();
    if (!acDelete->isEnabled() || ConnectionBusy(Connection->Socket.get())) return;
    const std::string question = LangConst("MT_QUESTION", "Dotaz");
    // This question depends on an option, whereas the warning before a final removal is asked in
    // each case.
    if (KartexConf().ConfirmDelete &&
        Tell(mtQuestion, LangConst("MT_DELETERECORDS", "Smazat vybrané záznamy?"), question, MB_YESNO | MB_ICONQUESTION) ==
            IDNO)
        return;
    const std::vector<PVirtualNode> selected = vstTree->SelectedNodes();
    if (selected.size() == 1) {
        const TClassData& d = *NodeData(selected.front());
        if (d.StateFlag <= 0) {
            SendCommand("deleteClass", class_tree3::KeyParam(d.Key));
        } else if (Tell(mtWarning,
                        LangConst("STR_REMOVE_CLASS",
                                  "POZOR: Smazáním smazaného typu objektu dojde k jeho odstranění,\na to včetně objektů "
                                  "daného typu a jejich vlastností, vazeb a vlastností vazeb v datech.\n\nTento krok NENÍ "
                                  "vratný, doporučuje se záloha databáze."),
                        question, MB_YESNO | MB_ICONWARNING) != IDNO) {
            SendCommand("removeClass", class_tree3::KeyParam(d.Key));
        }
        return;
    }
    std::vector<TRPL_KEY> keys;
    // System classes are left out silently here, because UpdateActions does not look at them in a
    // multiple selection.
    for (PVirtualNode n : SelectedWithKey())
        if (NodeData(n)->SystemFlag == 0) keys.push_back(NodeData(n)->Key);
    SendStream(ClassKeysDocument(keys, GetDbVersion() >= 4, false), "deleteClasses", "");
}

// The node keeps its place and is drawn as deleted. Records do not notify the view, hence the
// repaint.
void TfrmClasses::MarkDeleted(const TRPL_KEY& key) {
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
        if (TClassData* d = NodeData(n); d && !IsEmptyKey(key) && SameKey(d->Key, key)) {
            d->StateFlag = 1;
            vstTree->viewport()->update();
        }
}

// Dropping on a node makes it the new parent, dropping beside it makes its parent the new one. The
// tree is not changed here: true means the request was issued, and the nodes move when ClassMoved
// or ApplyMovedClasses handles the answer.
bool TfrmClasses::DropOnto(PVirtualNode target, bool onNode) {
    const std::vector<PVirtualNode> moved = SelectedWithKey();
    if (!Connection || !target || moved.empty()) return false;
    const TClassData* t = NodeData(target);
    // Beside the database node there is no level to move to.
    if (!onNode && (!t || IsEmptyKey(t->Key))) return false;
    PVirtualNode newParent = onNode ? target : target->Parent;
    const TClassData* p = NodeData(newParent);
    if (!p || SameTreeMoveRefused(moved.front(), newParent)) {
        Tell(mtWarning, LangConst("MT_BADTREEMOVE", "Tento přesun není možný."), LangConst("MT_WARNING", "Upozornění"),
             MB_OK | MB_ICONWARNING);
        return false;
    }
    moveTarget_ = newParent;
    if (moved.size() == 1) {
        SendCommand("moveClass", MoveClassParams(NodeData(moved.front())->Key, p->Key));
        return true;
    }
    std::vector<TRPL_KEY> keys;
    for (PVirtualNode n : moved) keys.push_back(NodeData(n)->Key);
    SendStream(MoveClassesDocument(keys, p->Key, GetDbVersion() >= 4), "moveClasses", "");
    return true;
}

// Follows a move in this tree, whether it was made here or relayed from another one. If the new
// parent is not in the tree, nothing changes.
void TfrmClasses::ClassMoved(const std::string& text) {
    const TRPL_KEY key = KeyFromParams(text);
    const TRPL_KEY parentKey = KeyFromNamedParam("parentKey", text);
    PVirtualNode parent = FindNode(parentKey);
    if (!parent) return;
    PVirtualNode node = nullptr;
    for (PVirtualNode n = vstTree->GetFirst(); n && !node; n = vstTree->GetNext(n))
        if (const TClassData* d = NodeData(n); d && !IsEmptyKey(key) && SameKey(d->Key, key)) node = n;
    // A loaded parent takes the node with its subtree. Otherwise the node is dropped and the
    // parent's level requested, since a single child would make the parent look loaded.
    if (node && (parent->Expanded || !parent->Children.empty())) {
        vstTree->MoveTo(node, parent);
        // Keeps the record in step with the tree; MoveTo moves just the node.
        NodeData(node)->ParentKey = parentKey;
        SortChildren(parent);
        vstTree->clearSelection();
        vstTree->SetFocusedNode(node);
        vstTree->SetSelected(node, true);
        return;
    }
    if (node) DropNode(node);
    KeyToFocus = key;
    if (!Loading(parent)) loadingNodes_.push_back(parent);
    TimerRefreshing->start();
}

// Takes the moved classes out of their old places and then loads the level of their new parent,
// which brings them back.
void TfrmClasses::ApplyMovedClasses(const std::string& stream) {
    XmlDocument doc;
    if (!classes_manager::LoadAnswer(stream, "movedClasses", doc)) return;
    const int gen = GetDbVersion();
    const bool v4 = gen >= 4;
    TRPL_KEY parentKey, lastKey;
    bool first = true;
    for (const XmlNode& row : doc.root().children("R")) {
        TRPL_KEY key;
        ReadRplKey(row, key, KeyNames(ktCLASSES, gen));
        if (key.ID == 0) continue;
        // The parent is read from the first row with a key, as one drop has one target.
        if (first) {
            ReadRplKeyByColumns(v4 ? "PARENT_SOL_ID" : "PARENT_CLASSES_DB", v4 ? "PARENT_ID" : "PARENT_CLASSES_ID", row,
                                parentKey);
            first = false;
        }
        lastKey = key;
        // The walk must end after the deletion, because GetNext would continue from a node that no
        // longer exists.
        for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
            if (const TClassData* d = NodeData(n); d && SameKey(d->Key, key)) {
                DropNode(n);
                break;
            }
    }
    // Searched after the deletions, so that the pointer cannot lead to a node deleted in the loop.
    PVirtualNode parent = IsEmptyKey(parentKey) ? nullptr : FindNode(parentKey);
    if (!parent) return;
    // Of several moved classes, the last one gets the focus.
    KeyToFocus = lastKey;
    if (!Loading(parent)) loadingNodes_.push_back(parent);
    TimerRefreshing->start();
}

namespace class_tree3 {

// Covers the trees in all windows of the program that use the same connection. The sender is left
// out, as it has applied the move itself; a null connection matches no tree.
void EachOtherTree(QObject* sender, TConnectionRec* connection, const std::function<void(TfrmClasses&)>& apply) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* tree = qobject_cast<TfrmClasses*>(w); tree && tree != sender && connection && tree->GetConnection() == connection)
            apply(*tree);
}

}  // namespace class_tree3

void RelayClassMoved(QObject* sender, TConnectionRec* connection, const std::string& text) {
    class_tree3::EachOtherTree(sender, connection, [&](TfrmClasses& tree) { tree.ClassMoved(text); });
}

void RelayClassesMoved(QObject* sender, TConnectionRec* connection, const std::string& stream) {
    class_tree3::EachOtherTree(sender, connection, [&](TfrmClasses& tree) { tree.ApplyMovedClasses(stream); });
}

void TfrmClasses::Broadcast(int kind) { BroadcastRefresh(TRefreshEvent{this, 6, TDataKey::Whole(Connection, kind)}); }

void TfrmClasses::ProcessCommand(TPrcResponse& response) {
    const std::string& name = response.Event;
    const std::string& text = response.Params;
    if (SameTextAscii(name, "classDeleted")) {
        MarkDeleted(KeyFromParams(text));
        Broadcast(13);
    } else if (SameTextAscii(name, "classMoved")) {
        // This tree moves first; the text is then kept for the timer, which passes it on half a
        // second later.
        ClassMoved(text);
        moveTarget_ = nullptr;
        movedText_ = text;
        movesTag_ = 0;
        TimerMoves->start();
        Broadcast(13);
    } else if (SameTextAscii(name, "classObjectsSynchronized") || SameTextAscii(name, "classChildrenSynchronized")) {
        const bool objects = SameTextAscii(name, "classObjectsSynchronized");
        const std::string info = objects ? LangConst("MT_CLASSOBJSYNCH", "Synchronizace objektů typu dokončena.")
                                         : LangConst("MT_CLASSCHILDSYNCH", "Synchronizace podřízených typů dokončena.");
        // The message waits a quarter second, and the progress ends just before it appears. With
        // the tree as context the timer is dropped if the tree is destroyed first.
        QTimer::singleShot(250, this, [this, info] {
            EndProgress(ProgressItem);
            Tell(mtInformation, info, LangConst("MT_INFORMATION", "Informace"), MB_OK | MB_ICONINFORMATION);
        });
        Broadcast(objects ? 1 : 13);
    } else if (SameTextAscii(name, "classPreviewFailed")) {
        ShowPreviewError(text);
    } else if (SameTextAscii(name, "rowsAffected")) {
        EndProgress(ProgressItem);
    } else if (SameTextAscii(name, "commandFail") || SameTextAscii(name, "commandWarning")) {
        // A failure does not say which request it belongs to: with a class awaited it is charged
        // to that, otherwise to a pending step up.
        if (classAwaited_) classAwaited_ = nullptr;
        else oldTopClass_.reset();
        moveTarget_ = nullptr;
        EndProgress(ProgressItem);
        Tell(mtWarning, text, LangConst("MT_WARNING", "Upozornění"), MB_OK | MB_ICONWARNING);
    }
    UpdateActions();
}

void TfrmClasses::ProcessStream(TPrcResponse& response) {
    const std::string& header = response.StreamName;
    // The class preview's container is the one answer without a name.
    if (header.empty()) {
        ShowClassPreview(response.Stream);
        return;
    }
    // The header is the answer's name, then a blank and the parameters; without a blank there are
    // no parameters.
    const size_t blank = header.find(' ');
    const std::string name = header.substr(0, blank);
    const std::string params = blank == std::string::npos ? std::string() : header.substr(blank + 1);
    if (SameTextAscii(name, "classChildren")) {
        ReadChildren(params, response.Stream);
    } else if (SameTextAscii(name, "class")) {
        ReadClass(response.Stream);
    } else if (SameTextAscii(name, "deletedClasses")) {
        XmlDocument doc;
        if (classes_manager::LoadAnswer(response.Stream, "deletedClasses", doc))
            for (const XmlNode& row : doc.root().children("R")) {
                TRPL_KEY key;
                // The second pair of columns is tried only when the first read reports failure, so
                // both layouts of the answer are understood.
                if (!ReadRplKey(row, key, {"RPL_GUID_DB", "RPL_GUID_ID"})) ReadRplKey(row, key, {"SOL_ID", "CLASS_ID"});
                MarkDeleted(key);
            }
        Broadcast(13);
    } else if (SameTextAscii(name, "movedClasses")) {
        ApplyMovedClasses(response.Stream);
        // Kept whole, because the other trees apply the same document when TimerMoves fires.
        movedStream_ = response.Stream;
        movesTag_ = 1;
        TimerMoves->start();
        moveTarget_ = nullptr;
        Broadcast(13);
    }
    UpdateActions();
}

}  // namespace kx
