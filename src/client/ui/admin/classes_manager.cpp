/*
 * Shows a database's classes as a lazily loaded tree, with the top-level classes gathered under
 * one group node per solution. LoadChildren marks a node as loading and asks the server; the reply
 * comes back through ProcessStream to ReadChildren, which finds the waiting node by key and fills
 * it. Tree nodes carry just a number, which NodeData turns into a record in records_, so tree and
 * records are cleared together. The solution combo box requests nothing: it shows or hides group
 * nodes that are already there.
 */
#include "client/ui/admin/classes_manager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/solution_catalogue.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace classes_manager {

constexpr int64_t kJunctureGroup = -9998;  // the group of solution 0, and the filter value that shows it alone
constexpr int64_t kAllSolutions = -2;

// The second of these keys is also the one GroupKey makes for solution 0, so a server row carrying
// it must not enter the tree beside that group.
bool IsSystemRoot(const TRPL_KEY& key) { return key.DbID == 0 && (key.ID == -9999 || key.ID == -9998); }

// Solution 17 gets {17, 0}. Solution 0 gets {0, -9998}, so its group never carries an all-zero
// key.
TRPL_KEY GroupKey(int64_t solId) { return solId == 0 ? TRPL_KEY{0, kJunctureGroup} : TRPL_KEY{solId, 0}; }

}  // namespace classes_manager

TfrmKxcClasses::TfrmKxcClasses(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmKxcClasses");
    setWindowTitle(QString::fromStdString(LangConst("STR_CLASSESMANAGER", "Správce typů objektů")));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    cmbSol = new QComboBox(this);
    cmbSol->setObjectName("cmbSol");
    cmbSol->setMaxVisibleItems(20);
    bar->addWidget(cmbSol);
    bar->addStretch();
    layout->addLayout(bar);
    vstTree = new TVirtualStringTree(this);
    vstTree->setObjectName("vstTree");
    vstTree->setProperty("Tag", 105);
    layout->addWidget(vstTree);
    // Groups report no children to fetch: their classes arrive with the root's reply, and
    // LoadChildren refuses groups.
    vstTree->OnHasChildren = [this](PVirtualNode node) {
        const TClassNode* d = NodeData(node);
        return d && !d->Group && d->Data.HasChildren != 0;
    };
    vstTree->OnGetStaticText = [this](PVirtualNode node, int) {
        return Loading(node) ? "(" + LangConst("PG_LOADINGDATA", "Načítání dat...") + ")" : std::string();
    };
    // The test for empty Children keeps a node that is already filled from being requested again.
    connect(vstTree, &QTreeView::expanded, this, [this](const QModelIndex&) {
        if (PVirtualNode node = vstTree->FocusedNode(); node && node->Children.empty()) LoadChildren(node);
    });
    connect(cmbSol, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
}

// Inside a destructor this call runs this class's own SetConnection, while the tree and the
// records still exist.
TfrmKxcClasses::~TfrmKxcClasses() { SetConnection(nullptr); }

// Data holds the index in records_ plus one, so 0 means no record: Data 1 is records_[0]. Numbers
// outside the range give null, which callers must expect.
TfrmKxcClasses::TClassNode* TfrmKxcClasses::NodeData(PVirtualNode node) const {
    if (!node || node->Data <= 0 || node->Data > static_cast<intptr_t>(records_.size())) return nullptr;
    return const_cast<TClassNode*>(&records_[static_cast<size_t>(node->Data - 1)]);
}

bool TfrmKxcClasses::Loading(PVirtualNode node) const {
    return std::find(loading_.begin(), loading_.end(), node) != loading_.end();
}

// Clearing loading_ drops the pending requests, so a late reply for the old connection finds no
// waiting node. The filter is filled before Reload because GroupNode reads it when it decides
// whether a new group is visible.
void TfrmKxcClasses::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    loading_.clear();
    TQVC_Form::SetConnection(connection);
    vstTree->Clear();
    records_.clear();
    FillSolutionFilter();
    if (Connection) Reload();
}

void TfrmKxcClasses::FillSolutionFilter() {
    // Rebuilding the box changes its current index several times; without the blocker each change
    // would run ApplyFilter.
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
    // Preselects the form's own solution. One that is not listed, such as 16, gives -1 and falls
    // back to entry 0, which shows all groups.
    const int own = cmbSol->findData(QVariant::fromValue<qlonglong>(GetSolId()));
    cmbSol->setCurrentIndex(own >= 0 ? own : 0);
}

// The root is an ordinary record with an empty key. HasChildren is set by hand, since no server
// row describes it.
void TfrmKxcClasses::Reload() {
    loading_.clear();
    vstTree->Clear();
    records_.clear();
    TClassNode root;
    root.Data.HasChildren = 1;
    PVirtualNode node = AddClassNode(nullptr, std::move(root));
    vstTree->SetText(node, -1, Connection ? ConnectionDisplayName(Connection) : std::string());
    vstTree->SetFocusedNode(node);
    vstTree->SetSelected(node, true);
    // Requested before the node is expanded: once the request is out, the expand handler sees the
    // root as loading and sends no second one.
    LoadChildren(node);
    vstTree->SetExpanded(node, true);
}

// Does nothing for groups, for a node already waiting, or while the connection is absent or busy.
// With every theme checked a plain command is enough; otherwise the checked theme keys go along as
// a stream. The root's empty key is sent as no parameter at all.
void TfrmKxcClasses::LoadChildren(PVirtualNode node) {
    const TClassNode* d = NodeData(node);
    if (!d || d->Group || Loading(node) || !Connection || ConnectionBusy(Connection->Socket.get())) return;
    loading_.push_back(node);
    const std::string params = IsEmptyKey(d->Data.Key) ? std::string() : "\"key=" + KeyToStr(d->Data.Key) + "\"";
    const TThemeCache* themes = OpenDatabase ? &OpenDatabase->Themes : nullptr;
    if (!themes || themes->ThemeCount() == themes->CheckedThemeCount())
        SendCommand("getClassChildren", params);
    else
        SendStream(OpenDatabase->WriteCheckedThemeKeys(), "getClassChildrenByThemes", params);
}

// Records are only appended until the whole tree is cleared, so the numbers held by other nodes
// stay right even after nodes are deleted. The deque also keeps pointers from NodeData valid
// across an append.
PVirtualNode TfrmKxcClasses::AddClassNode(PVirtualNode parent, TClassNode record) {
    records_.push_back(std::move(record));
    const TClassNode& d = records_.back();
    PVirtualNode node = vstTree->AddChild(parent, d.Data.Name);
    node->Data = static_cast<intptr_t>(records_.size());
    return node;
}

// Groups are skipped, as their keys are made up here. Comparing emptiness as well makes an empty
// key match the root and not some class, whatever SameKey does with empty keys.
PVirtualNode TfrmKxcClasses::FindNode(const TRPL_KEY& key) const {
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
        if (const TClassNode* d = NodeData(n);
            d && !d->Group && SameKey(d->Data.Key, key) && (IsEmptyKey(key) == IsEmptyKey(d->Data.Key)))
            return n;
    return nullptr;
}

// With 17 chosen just the group {17, 0} passes; with the juncture value just {0, -9998} does. No
// selection at all shows everything.
bool TfrmKxcClasses::GroupShown(const TRPL_KEY& key) const {
    if (cmbSol->currentIndex() < 0) return true;
    const qlonglong value = cmbSol->currentData().toLongLong();
    if (value == classes_manager::kAllSolutions) return true;
    if (value == classes_manager::kJunctureGroup) return key.DbID == 0 && key.ID == classes_manager::kJunctureGroup;
    return key.ID == 0 && key.DbID == value;
}

// Finds the group under the root or creates it on first use, with its visibility already following
// the filter.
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

// The stream name is the reply's name, optionally followed by a blank and the parameters; the
// parameters hold the key of the parent.
void TfrmKxcClasses::ProcessStream(TPrcResponse& response) {
    const std::string& header = response.StreamName;
    const size_t blank = header.find(' ');
    const std::string name = header.substr(0, blank);
    if (SameTextAscii(name, "classChildren"))
        ReadChildren(blank == std::string::npos ? std::string() : header.substr(blank + 1), response.Stream);
}

void TfrmKxcClasses::ReadChildren(const std::string& params, const std::string& stream) {
    const TRPL_KEY parentKey = KeyFromParams(params);
    PVirtualNode parent = nullptr;
    for (PVirtualNode n : loading_)
        if (const TClassNode* d = NodeData(n); d && d->Data.Key == parentKey) parent = n;
    if (!parent) return;  // no longer loading
    // Taken off the waiting list before parsing, so a reply that cannot be read leaves an empty
    // node that can be requested again. The old children go first, so a reply replaces them
    // instead of adding duplicates.
    std::erase(loading_, parent);
    while (PVirtualNode child = vstTree->GetFirstChild(parent)) vstTree->DeleteNode(child);
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(stream, "classChildren");
    } catch (const EKxError&) {
        return;
    }
    if (!doc.root()) return;
    const int gen = GetDbVersion();
    std::vector<PVirtualNode> groups;
    for (const XmlNode& row : doc.root().children("R")) {
        TClassNode record;
        ReadClassData(gen, row, &record.Data);
        if (classes_manager::IsSystemRoot(record.Data.Key)) continue;
        if (record.Data.StateFlag != 0 && !ShowDeleted) continue;
        record.Data.ImageIndex =
            record.Data.Key.ID == 0 || !OpenDatabase
                ? -1
                : OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(record.Data.IconKey, *Connection));
        PVirtualNode under = parent;
        // Under the root, a class without a parent goes to the group of its key's DbID: key {17,
        // 5} lands in group {17, 0}. Other rows go straight under the requested node.
        if (IsEmptyKey(record.Data.ParentKey) && IsEmptyKey(NodeData(parent)->Data.Key)) {
            under = GroupNode(parent, record.Data.Key.DbID);
            if (std::find(groups.begin(), groups.end(), under) == groups.end()) groups.push_back(under);
        }
        AddClassNode(under, std::move(record));
    }
    // Groups touched by this reply are sorted inside first, then the parent's own children, which
    // puts the groups themselves in order.
    for (PVirtualNode g : groups) SortChildren(g);
    SortChildren(parent);
}

void TfrmKxcClasses::SortChildren(PVirtualNode parent) {
    vstTree->SortChildren(parent, [this](PVirtualNode a, PVirtualNode b) {
        const TClassNode* x = NodeData(a);
        const TClassNode* y = NodeData(b);
        if (!x || !y) return false;
        // Groups compare by number, so 17 comes before 100, although their captions as text would
        // sort the other way round.
        if (x->Group && y->Group) return x->Data.Key.DbID < y->Data.Key.DbID;
        return QString::fromStdString(x->Data.Name).compare(QString::fromStdString(y->Data.Name), Qt::CaseInsensitive) <
               0;
    });
}

// Works on the root's direct children alone, where the groups are; hidden groups keep their loaded
// classes.
void TfrmKxcClasses::ApplyFilter() {
    PVirtualNode root = vstTree->GetFirst();
    if (!root) return;
    for (PVirtualNode n = vstTree->GetFirstChild(root); n; n = vstTree->GetNextSibling(n))
        if (const TClassNode* d = NodeData(n); d && d->Group) vstTree->SetVisible(n, GroupShown(d->Data.Key));
}

}  // namespace kx
