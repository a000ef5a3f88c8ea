/*
 * Builds the classes manager window and runs its tree, which is loaded from the server level by
 * level. LoadChildren notes a node in loading_ and sends the request; the answer comes back
 * through ProcessStream, and ReadChildren finds the waiting node again by its key. Nodes hold
 * numbers into records_, so tree and records are cleared together, by SetConnection and Reload.
 * Top-level classes are put under solution groups, which the filter shows or hides without asking
 * the server.
 */
#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/admin/classes/class_tree3.h"

#include <QApplication>

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/class_detail_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/classes/classes_manager_internal.h"
#include "client/ui/admin/classes/solution_catalogue.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

TfrmKxcClasses::TfrmKxcClasses(QWidget* parent) : TQVC_Form(parent), detail_(std::make_unique<TClassDetailCMM>()) {
    setObjectName("frmKxcClasses");
    setWindowTitle(QString::fromStdString(LangConst("STR_CLASSESMANAGER", "Správce typů objektů")));
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    layout->addWidget(split);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // The toolbar below and the popup menu made in BuildTree add these actions, so they must exist
    // before both.
    BuildActions();
    auto* bar = new QToolBar(left);
    for (QAction* a : {acDelete, acRefresh, acUndelete, acNew, acSelectObjects}) bar->addAction(a);
    cmbSol = new QComboBox(left);
    cmbSol->setObjectName("cmbSol");
    cmbSol->setMaxVisibleItems(20);
    bar->addWidget(cmbSol);
    leftLayout->addWidget(bar);
    BuildTree();
    leftLayout->addWidget(vstTree);
    split->addWidget(left);
    split->addWidget(BuildDetail());
    connect(cmbSol, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    classes_manager::EditOnHotClick(*vstTree, *acEdit, [this] { UpdateActions(); });
    AfterOptionsChange();
    UpdateActions();
}

void TfrmKxcClasses::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    setWindowTitle(QString::fromStdString(LangConst("STR_CLASSESMANAGER", "Správce typů objektů")));
    ApplyDetailTexts();
    vstTree->viewport()->update();
    // The detail of the focused node is read again in the new language.
    detailShown_ = false;
    if (vstTree->FocusedNode()) DetailTimerFired();
}

void TfrmKxcClasses::AfterOptionsChange() { classes_manager::ApplyClassTreeOptions(*vstTree); }

void ShowClassesManagerIcons(TKartexOpenDatabase& session) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* window = qobject_cast<TfrmKxcClasses*>(w); window && window->OpenDatabase == &session) {
            window->ShowNodeIcons();
            window->ShowIcon();
        } else if (auto* tree = qobject_cast<TfrmClasses*>(w); tree && tree->OpenDatabase == &session) {
            tree->ShowNodeIcons();
        }
    }
}

// Groups are left out and keep the index -1 they got in GroupNode. The tree asks for the icon
// through OnGetCellData when it paints, so a new index and a repaint are enough.
void TfrmKxcClasses::ShowNodeIcons() {
    for (PVirtualNode node = vstTree->GetFirst(); node; node = vstTree->GetNext(node))
        if (TClassNode* d = NodeData(node); d && !d->Group) d->Data.ImageIndex = IconIndexOf(d->Data);
    vstTree->viewport()->update();
}

TfrmKxcClasses::~TfrmKxcClasses() {
    destroying_ = true;
    // SetConnection returns at once when Connection is already null, so the cancel here does not
    // depend on it.
    detail_->Cancel();
    SetConnection(nullptr);
}

void TfrmKxcClasses::BuildTree() {
    vstTree = new TVirtualStringTree(this);
    vstTree->setObjectName("vstTree");
    vstTree->setProperty("Tag", classes_manager::kClassTreeTag);
    vstTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstTree->setContextMenuPolicy(Qt::CustomContextMenu);
    InstallDragDrop();
    vstTree->OnHasChildren = [this](PVirtualNode node) {
        const TClassNode* d = NodeData(node);
        return d && !d->Group && d->Data.HasChildren != 0;
    };
    vstTree->OnGetStaticText = [this](PVirtualNode node, int) {
        return Loading(node) ? "(" + LangConst("PG_LOADINGDATA", "Načítání dat...") + ")" : std::string();
    };
    // Groups have a caption only. A class with a nonzero StateFlag is struck out; the false passed
    // to ClassNodeImage keeps its icon from being greyed as well.
    vstTree->OnGetCellData = [this](PVirtualNode node, int, int role) -> QVariant {
        const TClassNode* d = NodeData(node);
        if (!d || d->Group) return {};
        if (role == Qt::DecorationRole) return classes_manager::ClassNodeImage(d->Data, images_, false);
        if (role == Qt::ToolTipRole && !d->Data.Note.empty()) return QString::fromStdString(d->Data.Note);
        if (role == Qt::FontRole && d->Data.StateFlag != 0) {
            QFont font = vstTree->font();
            font.setStrikeOut(true);
            return font;
        }
        return {};
    };
    connect(vstTree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // Only a node without children asks the server, so closing and reopening a loaded level
        // sends nothing. A level that came back empty is asked for again at the next expansion.
        PVirtualNode node = static_cast<PVirtualNode>(index.internalPointer());
        if (node && node->Children.empty()) LoadChildren(node);
    });
    connect(vstTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { DetailFocusChanged(); });
    connect(vstTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    connect(vstTree, &QTreeView::doubleClicked, this, [this] {
        UpdateActions();
        if (acEdit->isEnabled()) acEdit->trigger();
    });
    auto* popup = new QMenu(vstTree);
    popup->addAction(acNewForm);
    popup->addAction(acSecurity);
    popup->addSeparator();
    popup->addAction(acSynchroChildren);
    popup->addAction(miShowDeleted);
    connect(vstTree, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& p) {
        UpdateActions();
        popup->popup(vstTree->viewport()->mapToGlobal(p));
    });
}

TfrmKxcClasses::TClassNode* TfrmKxcClasses::NodeData(PVirtualNode node) const {
    // Data is a position counted from 1, so 0 means no record. With three records, the values 1 to
    // 3 give the entries 0 to 2 and 4 gives null.
    if (!node || node->Data <= 0 || node->Data > static_cast<intptr_t>(records_.size())) return nullptr;
    // The pointer stays valid while further records are added, because a deque does not move its
    // elements on push_back. It is lost when records_ is cleared.
    return const_cast<TClassNode*>(&records_[static_cast<size_t>(node->Data - 1)]);
}

bool TfrmKxcClasses::Loading(PVirtualNode node) const {
    return std::find(loading_.begin(), loading_.end(), node) != loading_.end();
}

void TfrmKxcClasses::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    // Everything that points into the old tree or the old session is dropped before the base class
    // changes the connection: the waiting nodes, the drop target, the detail request and the image
    // list. Setting the same connection again does nothing, so it does not reload.
    loading_.clear();
    dropTarget_ = nullptr;
    detail_->Cancel();
    detail_->SetConnection(nullptr);
    images_ = nullptr;
    TQVC_Form::SetConnection(connection);
    vstTree->Clear();
    records_.clear();
    ClearDetail();
    // The filter is filled before Reload, because GroupNode asks GroupShown whether each new group
    // is visible.
    FillSolutionFilter();
    if (Connection) {
        detail_->SetConnection(Connection, ProgressManager.get());
        if (OpenDatabase) images_ = &OpenDatabase->GetSmallImages();
        Reload();
    }
    UpdateActions();
}

void TfrmKxcClasses::FillSolutionFilter() {
    // Clearing and filling the box changes its current index; the blocker keeps each change from
    // running ApplyFilter.
    const QSignalBlocker block(cmbSol);
    cmbSol->clear();
    cmbSol->addItem(QString::fromStdString(LangConst("STR_SOLFILTER_ALL", "vše")),
                    QVariant::fromValue<qlonglong>(classes_manager::kAllSolutions));
    cmbSol->addItem(QString::fromStdString("0" + LangConst("STR_SOLFILTER_JOINED", " - Spojené objekty")),
                    QVariant::fromValue<qlonglong>(classes_manager::kJunctureGroup));
    if (OpenDatabase && OpenDatabase->Solutions) {
        const TKX_SolutionList& list = *OpenDatabase->Solutions;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TKX_Solution& s = list.GetSolution(i);
            // Ids up to 16 are the system's own solutions.
            if (s.SolId <= 16) continue;
            cmbSol->addItem(QString::fromStdString(std::to_string(s.SolId) + " - " + s.Name),
                            QVariant::fromValue<qlonglong>(s.SolId));
        }
    }
    // The entry for GetSolId is chosen. When no entry has that id, findData gives -1 and the first
    // entry, all solutions, is taken.
    const int own = cmbSol->findData(QVariant::fromValue<qlonglong>(GetSolId()));
    cmbSol->setCurrentIndex(own >= 0 ? own : 0);
}

void TfrmKxcClasses::Reload() {
    loading_.clear();
    dropTarget_ = nullptr;
    vstTree->Clear();
    records_.clear();
    TClassNode root;
    // The root has no children yet, and this flag makes OnHasChildren answer true for it until
    // they arrive.
    root.Data.HasChildren = 1;
    PVirtualNode node = AddClassNode(nullptr, std::move(root));
    vstTree->SetText(node, -1, Connection ? ConnectionDisplayName(Connection) : std::string());
    vstTree->SetFocusedNode(node);
    vstTree->SetSelected(node, true);
    // LoadRoot comes before the expansion. Once it has put the root in loading_, the expanded
    // handler calls LoadChildren again but that returns without a second request.
    LoadRoot();
    vstTree->SetExpanded(node, true);
    UpdateActions();
}

void TfrmKxcClasses::LoadRoot() {
    PVirtualNode root = vstTree->GetFirst();
    // Each of these conditions also ends the repeated tries below: no root, no connection, a
    // request under way or children already there. Otherwise the timer tries every 50
    // milliseconds, and as it is bound to the window it stops with it.
    if (!root || !Connection || Loading(root) || !root->Children.empty()) return;
    LoadChildren(root);
    // A busy connection takes no request: a reload from inside an answer asks once it is free.
    if (!Loading(root)) QTimer::singleShot(50, this, [this] { LoadRoot(); });
}

// Status 2 reports that refreshing is not possible now. Status 1 is given for all other events,
// even for a kind that does not reload the tree.
void TfrmKxcClasses::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    UpdateActions();
    if (!acRefresh->isEnabled()) {
        status = 2;
        return;
    }
    status = 1;
    const int kind = static_cast<int>(event.Key.Kind);
    if (kind == 0 || kind == 2 || (kind >= 12 && kind <= 16)) Reload();
}

void TfrmKxcClasses::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    paths.push_back("vstTree.Width");
    const std::pair<const char*, int> lists[] = {
        {"vstProperties", 5}, {"vstRelations", 4}, {"vstJuncture", 7}, {"vstTemplates", 6}};
    // Each list gives a width path per column and two for its sorting. For vstRelations with 4
    // columns these are Columns[0] to Columns[3], then SortColumn and SortDirection.
    for (const auto& [list, columns] : lists) {
        for (int i = 0; i < columns; ++i)
            paths.push_back(std::string(list) + ".Header.Columns[" + std::to_string(i) + "].Width");
        paths.push_back(std::string(list) + ".Header.SortColumn");
        paths.push_back(std::string(list) + ".Header.SortDirection");
    }
}

void TfrmKxcClasses::LoadChildren(PVirtualNode node) {
    const TClassNode* d = NodeData(node);
    // When the node is already waiting or the connection is busy, nothing is sent and no error is
    // given. The caller can tell from Loading whether the node is waiting for an answer.
    if (!d || d->Group || Loading(node) || !Connection || ConnectionBusy(Connection->Socket.get())) return;
    // The node is noted before the request goes out, since ReadChildren drops an answer whose node
    // is not in this list.
    loading_.push_back(node);
    const std::string params = IsEmptyKey(d->Data.Key) ? std::string() : "\"key=" + KeyToStr(d->Data.Key) + "\"";
    const TThemeCache* themes = OpenDatabase ? &OpenDatabase->Themes : nullptr;
    // With every theme checked, or without an open database, the plain command is enough. With 8
    // of 10 themes checked, the checked keys go along as a stream and the server is asked by
    // themes.
    if (!themes || themes->ThemeCount() == themes->CheckedThemeCount())
        SendCommand("getClassChildren", params);
    else
        SendStream(OpenDatabase->WriteCheckedThemeKeys(), "getClassChildrenByThemes", params);
}

PVirtualNode TfrmKxcClasses::AddClassNode(PVirtualNode parent, TClassNode record) {
    records_.push_back(std::move(record));
    const TClassNode& d = records_.back();
    PVirtualNode node = vstTree->AddChild(parent, d.Data.Name);
    // The size after push_back is the new record's position counted from 1, as NodeData expects.
    // Taking a record out of the middle would shift the numbers of later nodes, so ReadChildren
    // deletes nodes but leaves their records.
    node->Data = static_cast<intptr_t>(records_.size());
    return node;
}

// Groups are passed over, as their keys are made from a solution id and name no class. The
// comparison of emptiness lets an empty key find only the database root.
PVirtualNode TfrmKxcClasses::FindNode(const TRPL_KEY& key) const {
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
        if (const TClassNode* d = NodeData(n);
            d && !d->Group && SameKey(d->Data.Key, key) && (IsEmptyKey(key) == IsEmptyKey(d->Data.Key)))
            return n;
    return nullptr;
}

// The key of a solution's group has the solution in DbID and 0 in ID; the juncture group has 0 in
// DbID and its own constant in ID. With solution 20 chosen, only the group with DbID 20 and ID 0
// is shown. With no choice in the box all groups are.
bool TfrmKxcClasses::GroupShown(const TRPL_KEY& key) const {
    if (cmbSol->currentIndex() < 0) return true;
    const qlonglong value = cmbSol->currentData().toLongLong();
    if (value == classes_manager::kAllSolutions) return true;
    if (value == classes_manager::kJunctureGroup) return key.DbID == 0 && key.ID == classes_manager::kJunctureGroup;
    return key.ID == 0 && key.DbID == value;
}

// Gives the existing group of the solution or makes one. A group the filter leaves out is still
// created, only invisible, and takes its classes, so a later change of the filter can show them at
// once.
PVirtualNode TfrmKxcClasses::GroupNode(PVirtualNode root, int64_t solId) {
    const TRPL_KEY key = classes_manager::GroupKey(solId);
    for (PVirtualNode n = vstTree->GetFirstChild(root); n; n = vstTree->GetNextSibling(n))
        if (const TClassNode* d = NodeData(n); d && d->Group && d->Data.Key == key) return n;
    TClassNode group;
    group.Group = true;
    group.Data.Key = key;
    group.Data.Name = SolutionGroupCaption(static_cast<int32_t>(solId));
    group.Data.ImageIndex = -1;
    PVirtualNode node = AddClassNode(root, std::move(group));
    vstTree->SetVisible(node, GroupShown(key));
    return node;
}

// The result is -1 for a key without an ID and while there is no open database or connection;
// ClassNodeImage then shows no icon for a class.
int32_t TfrmKxcClasses::IconIndexOf(const TClassData& data) const {
    if (data.Key.ID == 0 || !OpenDatabase || !Connection) return -1;
    return OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(data.IconKey, *Connection));
}

// ReadChildren makes no node for such a class, so a change of ShowDeleted takes effect only on
// levels read afterwards.
bool TfrmKxcClasses::Hidden(const TClassData& data) const {
    return classes_manager::IsSystemRoot(data.Key) || (data.StateFlag != 0 && !ShowDeleted);
}

void TfrmKxcClasses::ProcessStream(TPrcResponse& response) {
    const std::string& header = response.StreamName;
    const size_t blank = header.find(' ');
    // The header is the name, a blank and the parameters. A header of classChildren, a blank and
    // "key=.." splits at the first blank; without a blank the whole header is the name and the
    // parameters stay empty.
    const std::string name = header.substr(0, blank);
    const std::string params = blank == std::string::npos ? std::string() : header.substr(blank + 1);
    if (name.empty())
        StatementAnswered();  // the rows of a select carry no name
    else if (SameTextAscii(name, "template") && downloads_ > 0)
        ReceiveTemplate(response.Stream);
    else if (SameTextAscii(name, "class"))
        ReadClassAnswer(response.Stream);
    else if (SameTextAscii(name, "classChildren"))
        ReadChildren(params, response.Stream);
    else if (SameTextAscii(name, "deletedClasses"))
        DeleteNodesOf(response.Stream);
    else if (SameTextAscii(name, "movedClasses")) {
        // The classes are taken away from their old place in the tree, and the remembered drop
        // target is then released.
        DeleteNodesOf(response.Stream);
        dropTarget_ = nullptr;
    }
    UpdateActions();
}

void TfrmKxcClasses::ReadChildren(const std::string& params, const std::string& stream) {
    const TRPL_KEY parentKey = KeyFromParams(params);
    PVirtualNode parent = nullptr;
    for (PVirtualNode n : loading_)
        if (const TClassNode* d = NodeData(n); d && d->Data.Key == parentKey) parent = n;
    if (!parent) return;  // no longer loading
    // The node stops waiting before the answer is parsed. If parsing fails, the level is left
    // empty, but it no longer shows as loading and can be asked for again.
    std::erase(loading_, parent);
    while (PVirtualNode child = vstTree->GetFirstChild(parent)) vstTree->DeleteNode(child);
    XmlDocument doc;
    if (!classes_manager::LoadAnswer(stream, "classChildren", doc)) return;
    const int gen = GetDbVersion();
    std::vector<PVirtualNode> groups;
    for (const XmlNode& row : doc.root().children("R")) {
        TClassNode record;
        ReadClassData(gen, row, &record.Data);
        if (Hidden(record.Data)) continue;
        record.Data.ImageIndex = IconIndexOf(record.Data);
        PVirtualNode under = parent;
        // Only a class without a parent that arrives under the root goes into a group, chosen by
        // the DbID of its own key. In an answer for any other node the rows go directly under that
        // node.
        if (IsEmptyKey(record.Data.ParentKey) && IsEmptyKey(NodeData(parent)->Data.Key)) {
            under = GroupNode(parent, record.Data.Key.DbID);
            if (std::find(groups.begin(), groups.end(), under) == groups.end()) groups.push_back(under);
        }
        // The record is moved away here, so its icon and its group must be worked out before.
        AddClassNode(under, std::move(record));
    }
    // Each group that received classes is listed once and sorted by itself; the last call then
    // puts the groups under the root, or the classes of a deeper level, in order.
    for (PVirtualNode g : groups) SortChildren(g);
    SortChildren(parent);
}

void TfrmKxcClasses::SortChildren(PVirtualNode parent) {
    vstTree->SortChildren(parent, [this](PVirtualNode a, PVirtualNode b) {
        const TClassNode* x = NodeData(a);
        const TClassNode* y = NodeData(b);
        if (!x || !y) return false;
        // Groups are ordered by number, so solution 20 comes before 100, which an order by caption
        // would turn round. Everything else goes by name without regard to case.
        if (x->Group && y->Group) return x->Data.Key.DbID < y->Data.Key.DbID;
        return QString::fromStdString(x->Data.Name).compare(QString::fromStdString(y->Data.Name), Qt::CaseInsensitive) <
               0;
    });
}

// Only the visibility of groups changes, and they are all direct children of the root, so deeper
// levels need no visit and loaded classes stay loaded.
void TfrmKxcClasses::ApplyFilter() {
    PVirtualNode root = vstTree->GetFirst();
    if (!root) return;
    for (PVirtualNode n = vstTree->GetFirstChild(root); n; n = vstTree->GetNextSibling(n))
        if (const TClassNode* d = NodeData(n); d && d->Group) vstTree->SetVisible(n, GroupShown(d->Data.Key));
}

}  // namespace kx
